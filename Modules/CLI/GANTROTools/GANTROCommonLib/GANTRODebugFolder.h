#ifndef GANTRODebugFolder_h
#define GANTRODebugFolder_h

#include <string>

namespace GANTROUtils
{
/// The path of a debug file of the given name (a plain file name) in the
/// process's private debug folder. The folder is made on first use, with
/// access for its owner only, under the temporary folder (TMPDIR, else
/// /tmp), and its path is printed once on standard output; debug files of
/// fixed names therefore never land in the current folder of the host
/// application, nor where another user could have placed a link. Throws
/// the toolkit's exception when no folder can be made.
std::string DebugFilePath(const std::string& fileName);

/// The private debug folder (made on first use as DebugFilePath does).
std::string DebugFolder();

/// The text quoted for a POSIX shell: in single quotes, each single quote
/// written as '\''. A text of only letters, digits and the characters
/// "_-.,/:=+@%" is returned as it is.
std::string ShellQuoted(const std::string& text);
} // namespace GANTROUtils

#endif
