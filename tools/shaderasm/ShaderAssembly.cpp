#include "ShaderAssembly.hpp"

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw ShaderAssemblyError("cannot read " + path);
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class Assembler {
public:
    explicit Assembler(std::string folder) : folder(std::move(folder)) {}

    // Appends `file` with its includes pasted; `file` becomes source string sources.size().
    void paste(const std::string& file, const std::string& includedFrom) {
        // The number is taken before the push, so it equals this file's index; files pasted from
        // here get higher numbers.
        const int number = static_cast<int>(sources.size());
        sources.push_back(file);
        std::vector<std::string> lines;
        try {
            lines = readLines(folder + "/" + file);
        } catch (const ShaderAssemblyError& error) {
            // Prefixing the including file and line chains the messages, so a failure deep in the
            // includes reads like "body.glsl:3: lib.glsl:7: cannot read x.glsl".
            throw ShaderAssemblyError(includedFrom.empty() ? error.what()
                                                           : includedFrom + ": " + error.what());
        }
        static const std::regex includeLine(R"re(^\s*#\s*include\s+"([^"]+)"\s*$)re");
        static const std::regex anyInclude(R"(^\s*#\s*include\b.*)");
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const std::string where = file + ":" + std::to_string(i + 1);
            std::smatch match;
            if (std::regex_match(line, match, includeLine)) {
                const std::string included = match[1];
                // Any file already in sources, including one still being pasted further up, is
                // replaced by a comment; this ends include cycles.
                if (pasted(included)) {
                    out << "// " << included << " is pasted above\n";
                    continue;
                }
                // sources.size() is the number the recursive call is about to give the included
                // file.
                out << "#line 1 " << sources.size() << "\n";
                paste(included, where);
                out << "#line " << i + 2 << " " << number << "\n";
            } else if (std::regex_match(line, anyInclude)) {
                // Angle-bracket and other include forms are rejected, not passed on to the GLSL
                // compiler.
                throw ShaderAssemblyError(where + ": an include names its file in double quotes");
            } else {
                out << line << "\n";
            }
        }
    }

    bool pasted(const std::string& file) const {
        for (const std::string& source : sources) {
            if (source == file) {
                return true;
            }
        }
        return false;
    }

    const std::vector<std::string>& getSources() const { return sources; }
    std::string getText() const { return out.str(); }

private:
    std::string folder;
    std::vector<std::string> sources;
    std::ostringstream out;
};

} // namespace

std::string assembleShader(const std::string& shaderFolder, const std::string& body,
                           const std::vector<ShaderDefine>& defines) {
    const std::vector<std::string> bodyLines = readLines(shaderFolder + "/" + body);
    // An rfind at position 0 tests whether the line starts with "#version".
    if (bodyLines.empty() || bodyLines.front().rfind("#version", 0) != 0) {
        throw ShaderAssemblyError(body + ":1: a program body starts with its #version line");
    }

    Assembler assembler(shaderFolder);
    assembler.paste(body, "");
    const std::string assembled = assembler.getText();

    std::ostringstream out;
    out << bodyLines.front() << "\n";
    out << "// Assembled by the build from the files below; edit those, not this one.\n";
    out << "// Source strings in compile messages:";
    for (std::size_t i = 0; i < assembler.getSources().size(); ++i) {
        out << (i == 0 ? " " : ", ") << i << " " << assembler.getSources()[i];
    }
    out << "\n";
    for (const ShaderDefine& define : defines) {
        out << "#define " << define.name << (define.value.empty() ? "" : " " + define.value) << "\n";
    }
    out << "#line 2 0\n";
    // The pasted text's first line is the body's #version, already written above, so it is
    // skipped.
    out << assembled.substr(assembled.find('\n') + 1);
    return out.str();
}

namespace {

// spotLightSlots -> SPOT_LIGHT_SLOTS
std::string macroName(const std::string& constant) {
    std::string name;
    for (const char c : constant) {
        // No underscore goes before a leading capital, and each capital in a run gets its own:
        // "maxLOD" gives "MAX_L_O_D".
        if (std::isupper(static_cast<unsigned char>(c)) && !name.empty()) {
            name += '_';
        }
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

} // namespace

std::vector<ShaderDefine> definesFromConstants(const std::string& headerPath) {
    static const std::regex constant(
        R"(^\s*constexpr\s+int\s+([A-Za-z_][A-Za-z0-9_]*)\s*=\s*(-?[0-9]+)\s*;.*)");
    std::vector<ShaderDefine> defines;
    for (const std::string& line : readLines(headerPath)) {
        std::smatch match;
        if (std::regex_match(line, match, constant)) {
            // The value is kept as text, minus sign included.
            defines.push_back({macroName(match[1]), match[2]});
        }
    }
    if (defines.empty()) {
        throw ShaderAssemblyError(headerPath + ": no line of the form \"constexpr int name = number;\"");
    }
    return defines;
}
