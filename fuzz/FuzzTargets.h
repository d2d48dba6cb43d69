#pragma once

// One function per kind of outside input Tolvo reads. Each feeds its input through the code that
// reads it and checks what that code promises; a broken promise throws InvariantBroken, and any
// other exception that escapes is a fault of the reader. libFuzzer drives them from fuzz/*Fuzzer.cpp,
// the test suite from a kept corpus.

#include <cstdint>
#include <span>
#include <stdexcept>

namespace tolvo::fuzz {

using Input = std::span<const std::uint8_t>;

class InvariantBroken : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Throws InvariantBroken with `promise` when `holds` is false.
void check(bool holds, const char* promise);

// A project package: the input up to its first NUL byte is "document.json"; after it, up to the
// next NUL byte, the name of one file in "Assets", and the rest that file's bytes.
void documentTarget(Input input);
// An image file's bytes, through a file on disk and the decoder; the input's length picks the
// size cap.
void imageTarget(Input input);
// A text as typed or written by an assistant, through every text routine.
void textTarget(Input input);
// A mesh file as stored when it starts with its magic "TLVD", else a body (before compression)
// behind a valid header.
void meshTarget(Input input);
// One line on the assistant socket, through the server to its reply (the input up to its first
// newline, as the socket reader splits lines).
void jsonRpcTarget(Input input);

} // namespace tolvo::fuzz
