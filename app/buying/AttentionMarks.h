#pragma once
// The marks of new cars on the subscriptions, kept on the device per signed-in user (under
// TQCarListView::attentionListKey(), beside the time the subscription's car list last loaded):
// one entry per subscription ever listed, {"id", "count", "isShow"}. A subscription seen for the
// first time, or whose count changed since the last list, is marked; opening it clears the mark.

#include <optional>
#include <vector>

#include "platform/base/value.h"

struct TQCarAttenModel;

namespace attention_marks {

// The stored entries; none when nothing is stored.
base::Json load();
void save(const base::Json& entries);
// The position of the first entry of the subscription `id`.
std::optional<size_t> find(const base::Json& entries, const base::Json& id);
// Whether the row of subscription `id` shows its mark.
bool isShown(const base::Json& id);
// Entries after a list answer: each listed subscription's entry replaced in place (or appended),
// its mark kept while its count stays and set when it changes, the car list's time carried
// over. Entries of subscriptions no longer listed stay.
base::Json afterList(base::Json entries, const std::vector<TQCarAttenModel>& listed);
// Stored at once: the mark of `id` cleared (true when it had an entry), every entry of `id` gone.
bool clear(const base::Json& id);
void remove(const base::Json& id);

}  // namespace attention_marks
