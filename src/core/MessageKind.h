#pragma once

namespace zanto::module {

// What an operator message tells. The kind is given by whoever raises the message, never guessed
// from its text: a refusal looks and sounds like a refusal, a success like a success, so that an
// operator who is not looking at the screen still knows which one it was.
enum class MessageKind { Error, Success };

} // namespace zanto::module
