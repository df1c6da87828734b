#pragma once
// The info table the build generates (bundle_info.cpp.in); read it through base::Bundle.

namespace base::bundle_info {

extern const char* const kShortVersion;
extern const char* const kBuildVersion;
extern const char* const kIdentifier;
extern const char* const kDisplayName;
// The resources folder of the source tree, the main bundle unless another is chosen.
extern const char* const kResourcesPath;

}  // namespace base::bundle_info
