// Writes nickgen's manual page and its completions for bash, zsh and fish from its own option
// table, so that none of them can drift from the program. Run at build time.
// Usage: nickgen_docs man|bash|zsh|fish OUT [README]   (the manual's examples come from the README)
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "options.h"

namespace {

using nickgen::OptionDoc;

// Text for a roff line: backslashes kept, a '-' that starts a word is a minus sign, and a line
// that would start with a control character is not one.
std::string Roff(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-' && (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// The examples of the README: the first fenced block whose every line runs nickgen, each a
// command and what it does.
struct Example {
  std::string command, what;
};
std::vector<Example> Examples(const char* readme) {
  std::ifstream in(readme);
  std::vector<Example> block;
  bool inside = false, allNickgen = true;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("```", 0) == 0) {
      if (inside && allNickgen && !block.empty()) return block;
      inside = !inside;
      block.clear();
      allNickgen = true;
      continue;
    }
    if (!inside) continue;
    if (line.rfind("nickgen ", 0) != 0) {
      allNickgen = false;
      continue;
    }
    std::size_t hash = line.find(" # ");
    std::string command = line.substr(0, hash);
    command.erase(command.find_last_not_of(' ') + 1);
    block.push_back({command, hash == std::string::npos ? "" : line.substr(hash + 3)});
  }
  return {};
}

// "-n --count", "--seed": the names of an option, each after its dashes.
std::string Spelled(const OptionDoc& o, const char* between) {
  std::string names;
  if (!o.shortName.empty()) {
    names += '-';
    names += o.shortName;
    names += between;
  }
  names += "--";
  names += o.longName;
  return names;
}

void Manual(const std::vector<OptionDoc>& options, const char* readme) {
  std::cout << ".TH NICKGEN 1 \"\" \"nickgen " NICKNAME_VERSION "\" \"User Commands\"\n"
            << ".SH NAME\nnickgen \\- make random Chinese nicknames\n"
            << ".SH SYNOPSIS\n.B nickgen\n.RI [ OPTION ]...\n"
            << ".SH DESCRIPTION\n"
            << Roff(nickgen::ProgramDescription()) << "\n.PP\n"
            << Roff(
                   "Nicknames go to standard output, one a line, as they are made: memory stays flat however "
                   "many are asked for. With --output they go to a file, which is replaced only once it is "
                   "whole.")
            << "\n.SH OPTIONS\n";
  for (const OptionDoc& o : options) {
    std::cout << ".TP\n";
    if (!o.shortName.empty()) std::cout << "\\fB\\-" << o.shortName << "\\fR, ";
    std::cout << "\\fB" << Roff("--" + o.longName) << "\\fR";
    if (!o.value.empty())
      std::cout << (o.valueOptional ? "[=\\fI" : " \\fI") << o.value << (o.valueOptional ? "\\fR]" : "\\fR");
    std::cout << "\n" << Roff(o.description) << "\n";
  }
  std::cout << ".SH EXIT STATUS\n";
  for (const nickgen::ExitStatus& status : nickgen::ExitStatuses())
    std::cout << ".TP\n.B " << Roff(status.code) << "\n" << Roff(status.meaning) << "\n";
  std::cout << ".SH SEEDED OUTPUT\n"
            << Roff(
                   "The same --seed and options give the same bytes for any --jobs, on Linux and on Windows, "
                   "32-bit and 64-bit. Seeded output changed in 2.0.0 and stays the same from then on.")
            << "\n.SH EXAMPLES\n";
  for (const Example& example : Examples(readme)) {
    std::cout << ".TP\n.B " << Roff(example.command) << "\n" << Roff(example.what) << "\n";
  }
  std::cout << ".SH SEE ALSO\n.BR shuf (1),\n.BR iconv (1)\n";
}

// Single-quoted for the shells: a quote inside ends the quoting, is escaped, and starts it again.
std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& word : words) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

void Bash(const std::vector<OptionDoc>& options) {
  // Every name; those after which a file, a word or a free value comes, as case patterns.
  std::string all, files, words, values;
  auto add = [](std::string& list, const char* between, const std::string& more) {
    if (!list.empty()) list += between;
    list += more;
  };
  for (const OptionDoc& o : options) {
    add(all, " ", Spelled(o, " "));
    const std::string names = Spelled(o, "|");
    if (o.valueOptional) continue;
    if (o.value == "FILE") {
      add(files, "|", names);
    } else if (!o.words.empty()) {
      words += "    " + names + ") COMPREPLY=($(compgen -W " + Quoted(Joined(o.words)) +
               " -- \"$cur\")); return ;;\n";
    } else if (!o.value.empty()) {
      add(values, "|", names);
    }
  }
  std::string optional;
  for (const OptionDoc& o : options) {
    if (o.valueOptional)
      optional += "    --" + o.longName + "=*) COMPREPLY=($(compgen -W " + Quoted(Joined(o.words)) +
                  " -- \"${cur#*=}\")); return ;;\n";
  }
  std::cout
      << "# bash completion for nickgen, made from its option table\n"
      << "_nickgen() {\n"
      << "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      << "  # With '=' among the word breaks, --pinyin=as comes as --pinyin, = and as.\n"
      << "  if [ \"$prev\" = = ] && [ \"$COMP_CWORD\" -ge 2 ]; then cur=${COMP_WORDS[COMP_CWORD-2]}=$cur; "
         "prev=; fi\n"
      << "  case $prev in\n"
      << words << "    " << files
      << ") compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
      << "    " << values << ") return ;;\n"
      << "  esac\n"
      << "  case $cur in\n"
      << optional << "    *) COMPREPLY=($(compgen -W " << Quoted(all) << " -- \"$cur\")) ;;\n"
      << "  esac\n"
      << "}\n"
      << "complete -F _nickgen nickgen\n";
}

// For the bracketed description of zsh's _arguments.
std::string ZshDescription(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '[' || c == ']' || c == ':' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

void Zsh(const std::vector<OptionDoc>& options) {
  std::cout << "#compdef nickgen\n# zsh completion for nickgen, made from its option table\n_arguments -s";
  for (const OptionDoc& o : options) {
    std::string action;
    if (o.value == "FILE") {
      action = ":" + o.value + ":_files";
    } else if (!o.words.empty()) {
      action = ":" + o.value + ":(" + Joined(o.words) + ")";
    } else if (!o.value.empty()) {
      action = ":" + o.value + ":";
    }
    std::string description(1, '[');
    description += ZshDescription(o.description);
    description += ']';
    std::cout << " \\\n  ";
    if (o.valueOptional) {
      std::cout << Quoted("--" + o.longName + "=-" + description + ":" + action);
    } else if (o.shortName.empty()) {
      std::cout << Quoted("--" + o.longName + description + action);
    } else {
      std::cout << Quoted("(-" + o.shortName + " --" + o.longName + ")") << "{-" << o.shortName << ",--"
                << o.longName << "}" << Quoted(description + action);
    }
  }
  std::cout << "\n";
}

void Fish(const std::vector<OptionDoc>& options) {
  std::cout << "# fish completion for nickgen, made from its option table\n";
  for (const OptionDoc& o : options) {
    std::cout << "complete -c nickgen";
    if (!o.shortName.empty()) std::cout << " -s " << o.shortName;
    std::cout << " -l " << o.longName;
    if (o.value == "FILE") {
      std::cout << " -r -F";
    } else if (!o.words.empty()) {
      std::cout << (o.valueOptional ? " -f" : " -x") << " -a " << Quoted(Joined(o.words));
    } else if (!o.value.empty()) {
      std::cout << " -x";
    }
    std::cout << " -d " << Quoted(o.description) << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string_view kind = argc > 2 ? argv[1] : "";
  if (!kind.empty() && !std::freopen(argv[2], "w", stdout)) {
    std::perror(argv[2]);
    return 1;
  }
  const std::vector<OptionDoc> options = nickgen::OptionDocs();
  if (kind == "man" && argc > 3) {
    Manual(options, argv[3]);
  } else if (kind == "bash") {
    Bash(options);
  } else if (kind == "zsh") {
    Zsh(options);
  } else if (kind == "fish") {
    Fish(options);
  } else {
    std::cerr << "usage: nickgen_docs man OUT README | bash OUT | zsh OUT | fish OUT\n";
    return 2;
  }
  return std::cout.flush() && std::fflush(stdout) == 0 ? 0 : 1;
}
