/*
 * Emits the single compiled copy of each template that json_instances.h declares extern. That
 * declaration keeps other sources from instantiating the members themselves, so an entry there
 * without its match here ends in a link error. Member templates, such as the object map's find for
 * a given key type, are not covered and still compile where they are used.
 */
#include "platform/base/json_instances.h"

template class base::JsonObjectMap<std::string, base::Json, base::Json::object_comparator_t,
                                   std::allocator<std::pair<const std::string, base::Json>>>;
template class std::vector<base::Json>;
template class nlohmann::detail::iter_impl<const base::Json>;
template class nlohmann::detail::json_ref<base::Json>;
template class nlohmann::detail::serializer<base::Json>;
// The input adapter is part of the type, so character pointers and string iterators each need
// their own lexer and parser.
template class nlohmann::detail::lexer<base::Json, base::json_instances::TextAdapter>;
template class nlohmann::detail::parser<base::Json, base::json_instances::TextAdapter>;
template class nlohmann::detail::lexer<base::Json, base::json_instances::StringAdapter>;
template class nlohmann::detail::parser<base::Json, base::json_instances::StringAdapter>;
// The errors' create is a template over its last argument, so a Json pointer and a plain nullptr
// are separate functions.
template nlohmann::detail::type_error nlohmann::detail::type_error::create(int, const std::string&,
                                                                          const base::Json*);
template nlohmann::detail::type_error nlohmann::detail::type_error::create(int, const std::string&,
                                                                          std::nullptr_t);
template nlohmann::detail::invalid_iterator nlohmann::detail::invalid_iterator::create(
    int, const std::string&, const base::Json*);
template nlohmann::detail::invalid_iterator nlohmann::detail::invalid_iterator::create(
    int, const std::string&, std::nullptr_t);
template nlohmann::detail::out_of_range nlohmann::detail::out_of_range::create(int,
                                                                              const std::string&,
                                                                              const base::Json*);
