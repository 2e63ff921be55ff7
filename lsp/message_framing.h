// The base protocol's framing of messages on a byte stream: a header of
// "Name: value" lines ended by an empty line, with the body's length in
// Content-Length, then the body. Reads any split of the stream; a header it
// cannot use, or a body over the limit, is reported and skipped so that the
// messages after it are still read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct FramedMessage {
  enum Kind {
    kBody,       // body holds one message's bytes
    kBadHeader,  // error says what is wrong; the header was skipped
    kTooLarge,   // error says so; the body is being skipped
  };
  Kind kind = kBody;
  std::string body;
  std::string error;
};

// A message the stream ended inside: the bytes its header announced and
// those that came (inHeader: the stream ended before its header did, and
// received counts the header's bytes; overLimit: the header announced more
// than expected bytes, the limit of a body).
struct CutShortMessage {
  bool inHeader = false, overLimit = false;
  size_t expected = 0, received = 0;
};

class MessageReader {
 public:
  // Bodies longer than maxBody bytes are skipped (kTooLarge); a header
  // longer than maxHeader bytes is skipped as a bad one.
  explicit MessageReader(size_t maxBody = kDefaultMaxBody,
                         size_t maxHeader = 8192);

  // Adds the next bytes of the stream.
  void Feed(std::string_view bytes);
  // The next complete message or fault; false when more bytes are needed.
  bool Next(FramedMessage& message);
  // Once Next has returned false at the end of the stream: whether the
  // stream ended inside a message, and where.
  bool CutShort(CutShortMessage& message) const;

  static constexpr size_t kDefaultMaxBody = size_t(256) << 20;

 private:
  bool ReadHeader(FramedMessage& message);
  // After a header that ended just before start_, reads the stream again
  // from offset in that header (nothing for npos).
  void ReadAgainFrom(std::string_view header, size_t offset);

  size_t maxBody_, maxHeader_;
  std::string buffer_;
  size_t start_ = 0;       // where the unread bytes begin in buffer_
  size_t bodyLength_ = 0;  // of the body being read, after its header
  bool inBody_ = false;
  size_t skipping_ = 0;  // bytes of an oversize body still to drop
  size_t skipped_ = 0;   // the length of that oversize body
};

// The bytes that frame body for the stream.
std::string FrameMessage(std::string_view body);
