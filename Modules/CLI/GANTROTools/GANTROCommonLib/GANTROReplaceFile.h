#ifndef GANTROReplaceFile_h
#define GANTROReplaceFile_h

#include <functional>
#include <string>

namespace GANTROUtils
{
/// Writes a file that is not an image (a transform or landmark file) so that
/// a failed write leaves the target as it was: write(path) writes a fresh
/// file beside the target whose name ends with the target's (the writers pick
/// the format by the extension), and that file replaces the target
/// (tarnel::ReplaceFile) only once write returned and left a non-empty file. On failure the fresh file is removed and the
/// exception passed on. Throws the toolkit's exception when the target's
/// folder cannot take a new file or the replacement fails.
void WriteFileReplacing(const std::string& target, const std::function<void(const std::string& path)>& write);
} // namespace GANTROUtils

#endif
