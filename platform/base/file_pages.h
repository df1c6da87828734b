#pragma once
// Pages of files the process maps only to read them (fonts, ICU's data, the read-only parts of
// libraries): clean copies of their files, which the system may drop and read again at any time,
// and which a phone leaves out of what it counts against an application.

#include <cstddef>

namespace base {

// Mappings smaller than this are left alone: a few large files hold nearly all such pages, and
// the small ones are touched again with nearly every frame.
inline constexpr std::size_t kReleasedFileMappingMinimumBytes = 1024 * 1024;

// Unmaps the resident pages of every mapping of a file that is readable only (neither written
// nor executed, unless AllAndCode), at least `minimumBytes` long and without a private copy of any of its pages.
// Their contents stay in the system's page cache, where memory pressure drops them before
// anything in use; a later touch maps them again (from the cache, else from the file). Returns
// the bytes that were resident in the mappings released. Safe on any thread: such a mapping has
// nothing that a touch cannot read again.
//
// With DataOnly, files the process runs code of (programs and libraries, ICU's data among them)
// keep their pages: their code reads their read-only parts again with nearly every frame. With
// AllAndCode the code itself goes too (mappings readable and executable, never written): a
// screen's code is run again only when the screen is, and what runs meanwhile maps its pages
// back from the system's cache, without reading the disk.
enum class ReleasedFiles { All, DataOnly, AllAndCode };
std::size_t releaseReadOnlyFilePages(std::size_t minimumBytes = kReleasedFileMappingMinimumBytes,
                                     ReleasedFiles files = ReleasedFiles::All);

// The same release, of data files only (fonts) in mappings of kReleasedFileMappingMinimumBytes or
// more, on a worker of background priority soon: for a moment when what was read may not be read
// again for a while (a screen closed), since the pages once touched stay while nothing releases
// them: a day of screens maps half of a font's file. With `minimumResidentBytes`, only once those
// mappings hold that much together. Asks made while one waits to start are that one (with the
// least minimum of them), and one that any release begun since has answered (a memory
// warning's) is dropped.
void releaseReadOnlyFilePagesSoon(std::size_t minimumResidentBytes = 0);

// What a screen's close asks of that release. Below it the fonts' pages stay: what the next
// screens read again of the fonts' files (their tables, the glyphs in common use) costs their
// openings more in page faults, tens of microseconds each, than the megabytes save. A list's
// first opening read 7 MB of them after the sign-in's close had let 2 MB go.
inline constexpr std::size_t kScreenClosedReleaseMinimumBytes = 16 * 1024 * 1024;

}  // namespace base
