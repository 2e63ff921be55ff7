/*
 * Parses a tool's command line against its ToolCommandLine. It takes long options, with a value
 * after '=' or in the next argument, and bundled short letters; '--' ends the options, and up to
 * maxFiles file arguments are accepted. ArgumentReader gathers settings and the help and version
 * flags, and stops at the first wrong argument with its text in refusal. ReadToolArguments applies
 * the settings through each option's set or setText only after the whole line reads without fault,
 * so a refused line changes no option. It returns -1 to let the tool go on, or an exit status
 * after a refusal, help or version.
 */
#include "base/tool_options.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/run.h"
#include "base/write_product.h"

namespace {

// The position of value among the '|'-separated values, or -1.
int ValueIndex(std::string_view values, std::string_view value) {
  int index = 0;
  for (;;) {
    const size_t bar = values.find('|');
    // For the last value, bar is npos and substr takes all that is left; with "dot|svg", "svg"
    // gives 1.
    if (values.substr(0, bar) == value) return index;
    if (bar == std::string_view::npos) return -1;
    values.remove_prefix(bar + 1);
    ++index;
  }
}

// The values as a sentence lists them: "a, b or c".
std::string Alternatives(std::string_view values) {
  std::string text;
  for (;;) {
    const size_t bar = values.find('|');
    text += values.substr(0, bar);
    if (bar == std::string_view::npos) return text;
    values.remove_prefix(bar + 1);
    text += values.find('|') == std::string_view::npos ? " or " : ", ";
  }
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// One option with its value, as read; applied once the whole command line
// is known to be right.
struct Setting {
  const ToolOption* option;
  // The index among the option's values; 0 for an option that takes none.
  size_t value;
  const char* text = nullptr;  // the value of an option of any text
};

// Reads the arguments one by one; the first wrong one leaves its reason in
// refusal.
class ArgumentReader {
 public:
  ArgumentReader(const ToolCommandLine& tool, int argc, const char* const* argv,
                 std::vector<const char*>& files)
      : tool_(tool), argc_(argc), argv_(argv), files_(files) {}

  void ReadAll() {
    bool options = true;
    // Stops at the first refusal. next_ also moves past any argument taken as a value, so that
    // argument is never read as an option or file.
    for (next_ = 1; next_ < argc_ && refusal.empty();) {
      const char* argument = argv_[next_++];
      const std::string_view text = argument;
      // After '--', every argument is a file. A lone '-' fails both size checks, so it also goes
      // to AddFile as a file.
      if (options && text == "--")
        options = false;
      else if (options && text.size() > 2 && text.substr(0, 2) == "--")
        ReadLong(text.substr(2));
      else if (options && text.size() > 1 && text[0] == '-')
        ReadShort(text.substr(1));
      else
        AddFile(argument);
    }
  }

  std::string refusal;
  bool help = false;
  bool version = false;
  std::vector<Setting> settings;

 private:
  void AddFile(const char* argument) {
    if (files_.size() < tool_.maxFiles)
      files_.push_back(argument);
    else
      refusal = "unexpected argument " + Quoted(argument) + FilesAtMost();
  }

  std::string FilesAtMost() const {
    if (tool_.maxFiles == 0) return "";
    if (tool_.maxFiles == 1) return " (one description file at most)";
    return " (" + std::to_string(tool_.maxFiles) + " files at most)";
  }

  // "name" or "name=value", after the "--".
  void ReadLong(std::string_view text) {
    const size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const std::string shown = "--" + std::string(name);
    std::optional<std::string_view> value;
    if (equals != std::string_view::npos) value = text.substr(equals + 1);
    const ToolOption* option = Named(name);
    // help and version have no ToolOption. They are tried only when no option of that name exists,
    // so an option named like them wins.
    if (option == nullptr && name != "help" && name != "version")
      refusal = "unknown option " + Quoted(shown);
    else if (option != nullptr && option->values != nullptr)
      SetValue(*option, shown, value ? value : NextArgument());
    else if (value)
      refusal = "option " + Quoted(shown) + " takes no value";
    else if (option != nullptr)
      settings.push_back({option, 0});
    else
      (name == "help" ? help : version) = true;
  }

  const ToolOption* Named(std::string_view name) const {
    for (const ToolOption& option : tool_.options)
      if (option.name != nullptr && name == option.name) return &option;
    return nullptr;
  }

  // One or more letters after the "-"; a letter that takes a value takes
  // the rest of the argument, or the next argument when nothing is left.
  void ReadShort(std::string_view letters) {
    for (size_t i = 0; i < letters.size() && refusal.empty(); ++i) {
      const std::string shown = std::string("-") + letters[i];
      // 'h' is taken as help before any option letter is looked up, so no option can use it.
      if (letters[i] == 'h') {
        help = true;
        continue;
      }
      const ToolOption* option = Letter(letters[i]);
      if (option == nullptr) {
        refusal = "unknown option " + Quoted(shown);
      } else if (option->values == nullptr) {
        settings.push_back({option, 0});
      } else {
        // A value-taking letter takes the rest of the argument. With such a letter x, "-xdot"
        // gives "dot", and no later letter is read.
        SetValue(*option, shown,
                 i + 1 < letters.size() ? std::optional(letters.substr(i + 1))
                                        : NextArgument());
        return;
      }
    }
  }

  const ToolOption* Letter(char letter) const {
    for (const ToolOption& option : tool_.options)
      if (option.letter == letter) return &option;
    return nullptr;
  }

  std::optional<std::string_view> NextArgument() {
    if (next_ >= argc_) return std::nullopt;
    return std::string_view(argv_[next_++]);
  }

  void SetValue(const ToolOption& option, const std::string& shown,
                std::optional<std::string_view> value) {
    const std::string choices = Alternatives(option.values);
    if (!value) {
      refusal = "option " + Quoted(shown) + " needs a value: " + choices;
      return;
    }
    if (option.setText) {
      // The value is an argument of its own or the rest of one: either way
      // it ends where the argument ends.
      settings.push_back({&option, 0, value->data()});
      return;
    }
    // The value must match one of the listed values exactly.
    const int index = ValueIndex(option.values, *value);
    if (index < 0)
      refusal = "option " + Quoted(shown) + " takes " + choices + ", not " +
                Quoted(*value);
    else
      settings.push_back({&option, size_t(index)});
  }

  const ToolCommandLine& tool_;
  const int argc_;
  const char* const* argv_;
  std::vector<const char*>& files_;
  int next_ = 1;
};

}  // namespace

int ReadToolFiles(const ToolCommandLine& tool, int argc,
                  const char* const* argv, std::vector<const char*>& files) {
  const int status = ReadToolArguments(tool, argc, argv, files);
  // A good line that names no file reads standard input, which OpenInput takes for "-".
  if (status < 0 && files.empty()) files.push_back("-");
  return status;
}

int ReadToolFile(const ToolCommandLine& tool, int argc, const char* const* argv,
                 const char*& file) {
  std::vector<const char*> files;
  const int status = ReadToolArguments(tool, argc, argv, files);
  // Null when no file is named, which OpenInput also takes as standard input.
  file = files.empty() ? nullptr : files[0];
  return status;
}

int RefuseCommandLine(const ToolCommandLine& tool, const std::string& what) {
  std::fprintf(ErrorOut, "%s: %s\nTry '%s --help'.\n", tool.program,
               what.c_str(), tool.program);
  return 2;
}

int ReadToolArguments(const ToolCommandLine& tool, int argc,
                      const char* const* argv,
                      std::vector<const char*>& files) {
  // Files are cleared first so that a refused line leaves none.
  files.clear();
  ArgumentReader reader(tool, argc, argv, files);
  reader.ReadAll();
  if (!reader.refusal.empty()) {
    // Cleared again so that files read before the wrong argument are not used.
    files.clear();
    return RefuseCommandLine(tool, reader.refusal);
  }
  // Help wins over version. Both return WriteProduct's status without applying any setting.
  if (reader.help) return WriteProduct(tool.help, tool.program);
  if (reader.version)
    return WriteProduct(std::string(tool.program) + " " FSMGEN_VERSION "\n",
                        tool.program);
  // Settings are applied in command-line order, so a later one for the same option is applied
  // last.
  for (const Setting& setting : reader.settings) {
    if (setting.option->setText)
      setting.option->setText(setting.text);
    else
      setting.option->set(setting.value);
  }
  // -1 is no exit status: the tool goes on with its files.
  return -1;
}
