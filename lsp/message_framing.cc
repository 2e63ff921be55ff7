#include "lsp/message_framing.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

// The length a Content-Length value gives, limit + 1 for any beyond limit;
// false when it is no decimal number.
bool ReadLength(std::string_view value, size_t limit, size_t& length) {
  if (value.empty()) return false;
  length = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    length = length > limit ? length : length * 10 + (c - '0');
  }
  length = std::min(length, limit + 1);
  return true;
}

// Where the header of the next message begins in a header that is no
// header (bytes that are none, run into the next message's header): the
// first "Content-Length:" after its first byte, npos when there is none.
size_t NextHeader(std::string_view header) {
  return header.find("Content-Length:", 1);
}

}  // namespace

MessageReader::MessageReader(size_t maxBody, size_t maxHeader)
    : maxBody_(maxBody), maxHeader_(maxHeader) {}

void MessageReader::Feed(std::string_view bytes) {
  if (skipping_ > 0) {
    const size_t dropped = std::min(skipping_, bytes.size());
    skipping_ -= dropped;
    bytes.remove_prefix(dropped);
  }
  if (start_ > 0 && start_ * 2 >= buffer_.size()) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(bytes);
}

void MessageReader::ReadAgainFrom(std::string_view header, size_t offset) {
  if (offset != std::string_view::npos)
    start_ -= header.size() + kHeaderEnd.size() - offset;
}

bool MessageReader::ReadHeader(FramedMessage& message) {
  const std::string_view unread = std::string_view(buffer_).substr(start_);
  const size_t end = unread.find(kHeaderEnd);
  if (end == std::string_view::npos) {
    if (unread.size() <= maxHeader_ + kHeaderEnd.size()) return false;
    // No header ends within the limit: drop what was read, keeping the
    // bytes that may begin the end of a header.
    start_ += unread.size() - (kHeaderEnd.size() - 1);
    message = {FramedMessage::kBadHeader, "", "header too long"};
    return true;
  }
  const std::string_view header = unread.substr(0, end);
  start_ += end + kHeaderEnd.size();
  message = {FramedMessage::kBadHeader, "", ""};
  if (end > maxHeader_) {
    message.error = "header too long";
    return true;
  }
  bool haveLength = false;
  size_t length = 0;
  size_t at = 0;
  while (at <= header.size()) {
    size_t lineEnd = header.find("\r\n", at);
    if (lineEnd == std::string_view::npos) lineEnd = header.size();
    const std::string_view line = header.substr(at, lineEnd - at);
    at = lineEnd + 2;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
      message.error = "malformed header line";
      ReadAgainFrom(header, NextHeader(header));
      return true;
    }
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = Trim(line.substr(colon + 1));
    if (!SameName(name, "Content-Length")) continue;
    if (haveLength) {
      message.error = "more than one Content-Length header";
      return true;
    }
    haveLength = true;
    if (!ReadLength(value, maxBody_, length)) {
      message.error = "Content-Length is not a number";
      return true;
    }
  }
  if (!haveLength) {
    message.error = "no Content-Length header";
    ReadAgainFrom(header, NextHeader(header));
    return true;
  }
  if (length > maxBody_) {
    // The body is dropped as it comes (as much of it as the limit and one
    // byte, for a length beyond that), then the stream is read for a
    // header again.
    const size_t skip = length;
    const size_t here = std::min(skip, buffer_.size() - start_);
    start_ += here;
    skipping_ = skip - here;
    skipped_ = skip;
    message = {FramedMessage::kTooLarge, "", "message body too large"};
    return true;
  }
  bodyLength_ = length;
  inBody_ = true;
  return false;
}

bool MessageReader::Next(FramedMessage& message) {
  if (!inBody_) {
    if (ReadHeader(message)) return true;
    if (!inBody_) return false;
  }
  if (buffer_.size() - start_ < bodyLength_) return false;
  message = {FramedMessage::kBody, buffer_.substr(start_, bodyLength_), ""};
  start_ += bodyLength_;
  inBody_ = false;
  return true;
}

bool MessageReader::CutShort(CutShortMessage& message) const {
  const size_t unread = buffer_.size() - start_;
  if (skipping_ > 0)
    message = {false, skipped_ > maxBody_, std::min(skipped_, maxBody_),
               skipped_ - skipping_};
  else if (inBody_)
    message = {false, false, bodyLength_, unread};
  else if (unread > 0)
    message = {true, false, 0, unread};
  else
    return false;
  return true;
}

std::string FrameMessage(std::string_view body) {
  std::string framed = "Content-Length: " + std::to_string(body.size()) +
                       std::string(kHeaderEnd);
  framed += body;
  return framed;
}
