// The lines of one text and the places in it: a byte offset as a line and
// a column counted in bytes, in the bytes the scanner reads (carriage
// returns left out), in UTF-8 or UTF-16 code units or in characters, and
// back. Built once per text; each conversion is a binary search or two,
// whatever the length of the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Where lines break: at "\n" only, as fsmgen counts its lines, or at
// "\n", "\r\n" and a lone "\r", as editors and their protocol do.
enum class LineBreaks { kNewline, kAny };

// What a column counts. In UTF-8 and UTF-16 units and in characters, a
// byte that begins no valid UTF-8 sequence counts as one unit (the
// replacement character a reader shows for it), and an offset inside a
// character's bytes stands for that character's start. Plain bytes count
// every byte; the scanner's bytes every byte but a carriage return.
enum class ColumnUnit { kBytes, kScannerBytes, kUtf8, kUtf16, kCharacters };

class LineTable {
 public:
  // The text must outlive the table.
  explicit LineTable(std::string_view text,
                     LineBreaks breaks = LineBreaks::kNewline);

  std::string_view Text() const { return text_; }
  // At least 1: an empty text, or one that ends in a line break, has an
  // empty last line.
  int LineCount() const { return static_cast<int>(starts_.size()); }

  // The first byte of line (0-based, clamped to the lines there are) and
  // the end of its content, where its line break begins.
  size_t LineStart(int line) const;
  size_t ContentEnd(int line) const;

  // The line of offset (one past the text counts as the text's end).
  int LineOf(size_t offset) const;
  // The units from the start of offset's line up to offset; an offset
  // within a line break counts as its line's content end.
  size_t Column(size_t offset, ColumnUnit unit) const;
  // The units of the whole text before offset.
  size_t UnitsBefore(size_t offset, ColumnUnit unit) const;
  // The offset column units after the start of line: the start of the
  // character those units reach into, never beyond the line's content.
  // In the scanner's bytes, the carriage returns at that place are passed
  // over. A line past the last is the end of the text; a negative line is
  // the first.
  size_t Offset(int line, size_t column, ColumnUnit unit) const;

  // An offset of the text and the same place in the text as the scanner
  // reads it, with every carriage return left out. From the scanner's
  // text back, the carriage returns at that place are passed over.
  size_t ScannerOffset(size_t offset) const;
  size_t TextOffset(size_t scannerOffset) const;

 private:
  // A character of more than one byte: where it begins, how many bytes it
  // has, and how many bytes more than units the characters of its kind up
  // to it and including it have (in characters, and in UTF-16 units).
  struct Wide {
    size_t begin;
    size_t charactersSaved;
    size_t utf16Saved;
    uint8_t length;
  };

  // The wide characters that begin before offset.
  size_t WideBefore(size_t offset) const;
  size_t Saved(size_t wide, ColumnUnit unit) const;
  size_t Width(const Wide& wide, ColumnUnit unit) const;
  // The carriage returns before offset.
  size_t ReturnsBefore(size_t offset) const;

  std::string_view text_;
  LineBreaks breaks_;
  std::vector<size_t> starts_;
  std::vector<Wide> wide_;
  std::vector<size_t> returns_;  // the offsets of the carriage returns
};
