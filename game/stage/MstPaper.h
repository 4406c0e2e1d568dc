#pragma once
#include <string>
#include <utility>

// One question of a paper: the question, its correct answer, and the wrong answer offered beside it.
class MstPaper {
public:
    MstPaper(std::string q, std::string a, std::string m) : _question(std::move(q)), _answer(std::move(a)), _miss(std::move(m)) {}

    const std::string& Question() const { return _question; }
    const std::string& Answer() const { return _answer; }
    const std::string& Miss() const { return _miss; }

private:
    std::string _question;
    std::string _answer;
    std::string _miss;
};
