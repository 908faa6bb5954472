// The question asked before a command empties, fills or replaces a PC buffer, or one of its areas,
// that holds something found nowhere else (a chip's contents read into it, the person's edits), or
// ends the program with it. It names what would be lost; a buffer that holds just its file, or a
// fill, is replaced without a question.
#pragma once

#include "core/buffer_replacement_kind.h"

namespace tavrin {

struct MainContext;

// True when the command may go on: nothing would be lost, the person already agreed for this
// command, or the person agrees now. Keeping the buffer is the answer under Enter.
// A command kept this way says on the status line, where it has words for it, that it was not
// done and the buffer is as it was.
bool mayReplaceBuffer(MainContext& ctx, BufferReplacement replacement);
// The same for a command that replaces only the images of these areas (BufferArea bits): it asks
// only about what they hold.
bool mayReplaceBufferAreas(MainContext& ctx, BufferReplacement replacement, unsigned areas);

// Lets a command that asked once replace the buffer again in its later steps without a second
// question, for as long as it lives.
class BufferReplacementAgreed {
  public:
    explicit BufferReplacementAgreed(MainContext& ctx);
    ~BufferReplacementAgreed();
    BufferReplacementAgreed(const BufferReplacementAgreed&) = delete;
    BufferReplacementAgreed& operator=(const BufferReplacementAgreed&) = delete;

  private:
    MainContext& ctx_;
    bool before_;
};

} // namespace tavrin
