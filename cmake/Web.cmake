# The browser build (`make web`, or `cmake --preset web`): the same layers compiled by emscripten
# against the libraries scripts/web-deps builds from Debian's sources. Included before the
# library lookups so they find those libraries; cs_web_app finishes the game's target.
if(NOT EMSCRIPTEN)
  return()
endif()

set(CS_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Libraries built by scripts/web-deps")
set(CS_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page, the program and the packed assets go")
if(NOT EXISTS "${CS_WEB_DEPS}/manifest.txt")
  message(FATAL_ERROR "no web libraries in ${CS_WEB_DEPS}: run scripts/web-deps (make web does)")
endif()
# The cache folder itself, not the link to it: pkg-config names it, and lookups stay inside it.
get_filename_component(cs_web_deps_real "${CS_WEB_DEPS}" REALPATH)
list(APPEND CMAKE_FIND_ROOT_PATH "${cs_web_deps_real}")
list(APPEND CMAKE_PREFIX_PATH "${cs_web_deps_real}")
set(ENV{PKG_CONFIG_LIBDIR} "${cs_web_deps_real}/lib/pkgconfig:${cs_web_deps_real}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The game reports bad data by throwing; emscripten leaves exceptions uncatchable unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The page is downloaded before it plays: optimise for size, at compile time and in the final
# link's wasm-opt pass. The game's own frame work is small beside the browser's drawing.
add_compile_options($<$<CONFIG:MinSizeRel>:-Oz>)
add_link_options($<$<CONFIG:MinSizeRel>:-Oz>)
# A coroutine that hands over to another (await_suspend returning a handle) compiles to a tail
# call: wasm's tail-call instructions (Chrome 112, Firefox 121, Safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)


function(cs_web_app target)
  # EM_ASM, emscripten's way to call the page, names its arguments $0, $1... and may take none:
  # after the layers' own -Wpedantic, so it stays quiet about that alone. clang 14 warns that the
  # experimental coroutine names libc++ 13 offers will go; they are all it has.
  foreach(t cs_engine cs_platform cs_sdk cs_utils cs_framework cs_game cs_content ${target})
    target_compile_options(${t} PRIVATE -Wno-dollar-in-identifier-extension -Wno-gnu-zero-variadic-macro-arguments
      -Wno-deprecated-experimental-coroutine)
  endforeach()
  # Linked rather than loaded when first needed: a page loads no libraries at run time.
  target_link_libraries(cs_platform PUBLIC PkgConfig::SDL2_LATE)

  get_target_property(defs ${target} COMPILE_DEFINITIONS)
  list(FILTER defs EXCLUDE REGEX "^CS_ASSETS_DIR=")
  list(APPEND defs "CS_ASSETS_DIR=\"/assets\"")
  set_target_properties(${target} PROPERTIES COMPILE_DEFINITIONS "${defs}")

  # The fonts the desktop takes from the system travel with the page, cut down to the characters
  # the game can show (tools/subset_fonts.py): a third of their size.
  set(fonts "")
  set(system_fonts "")
  set(subset_fonts "")
  set(font_dir "${CMAKE_BINARY_DIR}/web-fonts")
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    set(f "/usr/share/fonts/truetype/dejavu/${font}")
    if(NOT EXISTS "${f}")
      message(FATAL_ERROR "${f} is missing (Debian: fonts-dejavu-core)")
    endif()
    list(APPEND system_fonts "${f}")
    list(APPEND subset_fonts "${font_dir}/${font}")
    # SHELL: keeps each option with its value; CMake folds repeated options into one otherwise.
    list(APPEND fonts "SHELL:--preload-file ${font_dir}/${font}@/assets/fonts/${font}")
  endforeach()
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CS_ROOT}/assets/*)
  file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS ${CS_ROOT}/content/*.cpp ${CS_ROOT}/game/*.cpp)
  add_custom_command(OUTPUT ${subset_fonts}
    COMMAND /usr/bin/python3 ${CS_ROOT}/tools/subset_fonts.py --root ${CS_ROOT} --out ${font_dir} ${system_fonts}
    DEPENDS ${CS_ROOT}/tools/subset_fonts.py ${system_fonts} ${asset_files} ${text_sources}
    COMMENT "Cutting the page's fonts down to the game's characters")
  add_custom_target(${target}_fonts DEPENDS ${subset_fonts})
  add_dependencies(${target} ${target}_fonts)

  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME cribsheet
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${CS_WEB_OUT}"
    LINK_DEPENDS "${asset_files};${subset_fonts};${CS_ROOT}/web/pre.js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
    # A run that ends (?frames=N, ?dump-store) exits properly, flushing output and telling the page.
    -sEXIT_RUNTIME=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS']"
    # SDL's own page code calls these emscripten helpers (sound resumed by a touch; callbacks).
    # Named in a file: CMake cannot pass their '$' through make and the link script unharmed.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CS_ROOT}/web/sdl-page-helpers.json"
    "SHELL:--pre-js ${CS_ROOT}/web/pre.js"
    "SHELL:--preload-file ${CS_ROOT}/assets@/assets"
    ${fonts})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CS_ROOT}/web/index.html" "${CS_WEB_OUT}/index.html")
endfunction()
