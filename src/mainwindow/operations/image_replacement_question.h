// The question the extended window's reads and image clears ask before they replace images of the
// PC buffer: the rule and the question of a load, about what those images hold. The operation
// environment cannot be made without it, and it cannot be made empty (no default, no null), so no
// button can replace the person's work without asking.
#pragma once

#include "core/buffer_replacement_kind.h"

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace tavrin {

class ImageReplacementQuestion {
  public:
    using Ask = std::function<bool(BufferReplacement, unsigned images)>;

    // Any callable that answers; a std::function, which may be empty, is not taken.
    template <class F>
    requires std::is_invocable_r_v<bool, F&, BufferReplacement, unsigned> &&
        (!std::same_as<std::remove_cvref_t<F>, Ask>)&&(
            !std::same_as<std::remove_cvref_t<F>, ImageReplacementQuestion>)
            ImageReplacementQuestion(F ask)
        : ask_(std::move(ask)) {}

    // True when the command may replace the images (BufferArea bits): nothing found nowhere else
    // would be lost there, or the person agrees; false keeps the buffer, and the command does
    // nothing.
    bool operator()(BufferReplacement replacement, unsigned images) const {
        return ask_(replacement, images);
    }

  private:
    Ask ask_;
};

} // namespace tavrin
