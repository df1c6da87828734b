#pragma once
// The parts of base::Json that sources reach through its inline members (the object type, arrays,
// constant iterators, the writer, the parser of literal and string texts, the errors it throws)
// are compiled once, in json_instances.cpp, as Json's own members are in value.cpp. Unoptimised
// code (the test programs) compiled them anew in every unit that used them, and optimised code
// kept a copy in each object file: together about a tenth of a test program's compile time.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/base/json_fwd.h"

extern template class nlohmann::basic_json<base::JsonObjectMap>;

namespace base::json_instances {
using TextAdapter = nlohmann::detail::iterator_input_adapter<const char*>;
using StringAdapter = nlohmann::detail::iterator_input_adapter<std::string::const_iterator>;
}  // namespace base::json_instances

extern template class base::JsonObjectMap<std::string, base::Json, base::Json::object_comparator_t,
                                          std::allocator<std::pair<const std::string, base::Json>>>;
extern template class std::vector<base::Json>;
// Only the constant iterator: the other converts from it, which the constant one cannot.
extern template class nlohmann::detail::iter_impl<const base::Json>;
extern template class nlohmann::detail::json_ref<base::Json>;
extern template class nlohmann::detail::serializer<base::Json>;
extern template class nlohmann::detail::lexer<base::Json, base::json_instances::TextAdapter>;
extern template class nlohmann::detail::parser<base::Json, base::json_instances::TextAdapter>;
extern template class nlohmann::detail::lexer<base::Json, base::json_instances::StringAdapter>;
extern template class nlohmann::detail::parser<base::Json, base::json_instances::StringAdapter>;
extern template nlohmann::detail::type_error nlohmann::detail::type_error::create(
    int, const std::string&, const base::Json*);
extern template nlohmann::detail::type_error nlohmann::detail::type_error::create(
    int, const std::string&, std::nullptr_t);
extern template nlohmann::detail::invalid_iterator nlohmann::detail::invalid_iterator::create(
    int, const std::string&, const base::Json*);
extern template nlohmann::detail::invalid_iterator nlohmann::detail::invalid_iterator::create(
    int, const std::string&, std::nullptr_t);
extern template nlohmann::detail::out_of_range nlohmann::detail::out_of_range::create(
    int, const std::string&, const base::Json*);
