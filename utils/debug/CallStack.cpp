#include "utils/debug/CallStack.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>
#include "utils/debug/TypeName.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <link.h>
#define VTUL_CALLSTACK_ELF 1
#endif

namespace Vantor::VTUL::Utils {

namespace {

#if VTUL_CALLSTACK_ELF
// The main program's function symbols, read once from its own file: dladdr only sees the
// dynamic symbol table, which holds almost nothing in a statically linked program.
class ProgramSymbols {
public:
    static const ProgramSymbols& Get() {
        static ProgramSymbols symbols;
        return symbols;
    }

    // The mangled name of the function holding `address`, or null.
    const char* Find(uintptr_t address) const {
        if (address < _loadBias) return nullptr;
        const uintptr_t offset = address - _loadBias;
        auto it = std::upper_bound(_functions.begin(), _functions.end(), offset,
                                   [](uintptr_t a, const Function& f) { return a < f.start; });
        if (it == _functions.begin()) return nullptr;
        --it;
        if (offset >= it->start + std::max<uintptr_t>(it->size, 1)) return nullptr;
        return _names.data() + it->name;
    }

private:
    struct Function {
        uintptr_t start;
        uintptr_t size;
        size_t name; // offset into _names
    };

    ProgramSymbols() {
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* self) {
                // The first entry is the program itself.
                static_cast<ProgramSymbols*>(self)->_loadBias = info->dlpi_addr;
                return 1;
            },
            this);
        Load("/proc/self/exe");
    }

    template <class T>
    static bool ReadAt(std::ifstream& in, uint64_t offset, T* out, size_t count = 1) {
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(sizeof(T) * count));
        return static_cast<bool>(in);
    }

    void Load(const char* path) {
        std::ifstream in(path, std::ios::binary);
        Elf64_Ehdr header{};
        if (!in || !ReadAt(in, 0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
            header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr))
            return;
        std::vector<Elf64_Shdr> sections(header.e_shnum);
        if (sections.empty() || !ReadAt(in, header.e_shoff, sections.data(), sections.size())) return;
        for (const Elf64_Shdr& section : sections) {
            if (section.sh_type != SHT_SYMTAB || section.sh_link >= sections.size() || section.sh_entsize != sizeof(Elf64_Sym))
                continue;
            const Elf64_Shdr& strings = sections[section.sh_link];
            std::vector<Elf64_Sym> symbols(section.sh_size / sizeof(Elf64_Sym));
            _names.resize(strings.sh_size + 1, '\0');
            if (!ReadAt(in, section.sh_offset, symbols.data(), symbols.size()) ||
                !ReadAt(in, strings.sh_offset, _names.data(), strings.sh_size))
                return;
            for (const Elf64_Sym& s : symbols)
                if (ELF64_ST_TYPE(s.st_info) == STT_FUNC && s.st_value != 0 && s.st_name < strings.sh_size)
                    _functions.push_back({static_cast<uintptr_t>(s.st_value), static_cast<uintptr_t>(s.st_size), s.st_name});
            std::sort(_functions.begin(), _functions.end(), [](const Function& x, const Function& y) { return x.start < y.start; });
            return;
        }
    }

    uintptr_t _loadBias = 0;
    std::vector<Function> _functions;
    std::vector<char> _names;
};

std::string NameOf(void* returnAddress) {
    // A return address points past the call; step back into the calling instruction.
    const auto address = reinterpret_cast<uintptr_t>(returnAddress) - 1;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(address), &info) && info.dli_sname) return info.dli_sname;
    if (const char* name = ProgramSymbols::Get().Find(address)) return name;
    return {};
}
#endif

// Index of the '(' matching the ')' at `close`, or npos.
size_t MatchingOpen(const std::string& s, size_t close) {
    int depth = 0;
    for (size_t i = close + 1; i-- > 0;) {
        if (s[i] == ')') ++depth;
        else if (s[i] == '(' && --depth == 0) return i;
    }
    return std::string::npos;
}

} // namespace

StackFrame CallStack::Frame(int skipFrames) {
    StackFrame frame;
    frame.MethodName = "?";
#if VTUL_CALLSTACK_ELF
    if (skipFrames < 0) skipFrames = 0;
    // Where the walk starts is found by our own return address: tools that wrap backtrace()
    // (sanitizers) add frames of their own in front.
    void* const callerReturn = __builtin_return_address(0);
    std::vector<void*> addresses(static_cast<size_t>(skipFrames) + 16);
    const int depth = backtrace(addresses.data(), static_cast<int>(addresses.size()));
    int first = -1;
    for (int i = 0; i < depth && first < 0; ++i)
        if (addresses[static_cast<size_t>(i)] == callerReturn) first = i;
    if (first < 0) return frame;
    const int index = first + skipFrames;
    if (index >= depth) return frame;
    const std::string mangled = NameOf(addresses[static_cast<size_t>(index)]);
    if (mangled.empty()) return frame;
    return FromSignature(TypeName::Demangle(mangled.c_str()));
#else
    (void)skipFrames;
    return frame;
#endif
}

StackFrame CallStack::FromSignature(const std::string& signature) {
    StackFrame frame;
    std::string s = signature;
    // Compiler-made copies: "f() (.resume)" for coroutine parts, "f() [clone .cold]".
    for (const char* marker : {" (.", " [clone"})
        if (size_t at = s.find(marker); at != std::string::npos) s.resize(at);
    // ABI tags ("Name[abi:cxx11]") are no part of the name.
    for (size_t at; (at = s.find("[abi:")) != std::string::npos;) {
        const size_t end = s.find(']', at);
        if (end == std::string::npos) break;
        s.erase(at, end - at + 1);
    }
    // Drop the parameter list and whatever qualifies it (" const", " &").
    if (size_t close = s.rfind(')'); close != std::string::npos) {
        if (size_t open = MatchingOpen(s, close); open != std::string::npos && open > 0) s.resize(open);
    }
    // The qualified name starts after the return type's last top-level space.
    int depth = 0;
    size_t start = 0;
    for (size_t i = s.size(); i-- > 0;) {
        const char c = s[i];
        if (c == '>' || c == ')') ++depth;
        else if (c == '<' || c == '(') --depth;
        else if (c == ' ' && depth == 0) {
            start = i + 1;
            break;
        }
    }
    s = s.substr(start);
    depth = 0;
    for (size_t i = s.size(); i-- > 1;) {
        const char c = s[i];
        if (c == '>' || c == ')') ++depth;
        else if (c == '<' || c == '(') --depth;
        else if (c == ':' && s[i - 1] == ':' && depth == 0) {
            frame.DeclaringType = s.substr(0, i - 1);
            frame.MethodName = s.substr(i + 1);
            return frame;
        }
    }
    frame.MethodName = s.empty() ? "?" : s;
    return frame;
}

} // namespace Vantor::VTUL::Utils
