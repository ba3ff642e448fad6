#ifndef ctkUtils_h
#define ctkUtils_h

#include "CTKCoreExport.h"

#include <QString>
#include <QStringList>

/// Helpers on paths, folders, file-name filters and numbers.
namespace ctk
{

/// Patterns of one file dialog name filter: "Volume (*.nrrd *.nhdr)" gives
/// "*.nrrd" and "*.nhdr"; a filter without parentheses ("*.txt *.md") is taken
/// as the pattern list itself. Patterns are separated by blanks or ';'.
CTKCORE_EXPORT QStringList nameFilterToExtensions(const QString& nameFilter);

/// The patterns of every filter, in order; duplicates are kept.
CTKCORE_EXPORT QStringList nameFiltersToExtensions(const QStringList& nameFilters);

/// A path stored relative to \a basePath when it lies inside it
/// (internalPathFromAbsolute) turned back into a clean absolute path. An
/// absolute \a internalPath is only cleaned; an empty one stays empty.
CTKCORE_EXPORT QString absolutePathFromInternal(const QString& internalPath, const QString& basePath);

/// \a absolutePath relative to \a basePath when it is \a basePath itself (".")
/// or lies below it; otherwise \a absolutePath cleaned. Only whole folder
/// names count ("/a/bc" is not inside "/a/b"). An empty path stays empty and
/// a relative one is returned unchanged.
CTKCORE_EXPORT QString internalPathFromAbsolute(const QString& absolutePath, const QString& basePath);

/// Removes the folder and everything in it. Symbolic links are removed, never
/// followed. Returns true when the folder no longer exists afterwards. An
/// empty path or the file-system root is refused (false, with a warning).
CTKCORE_EXPORT bool removeDirRecursively(const QString& dirPath);

/// Copies the content of \a srcPath into \a dstPath (created with its
/// parents when missing). With \a includeSymbolicLinks a symbolic link is
/// copied as a link to the same target; without it, links are skipped. Links
/// are never followed. Existing files of the same name in the destination are
/// replaced. Refuses to copy a folder into itself or below itself. Returns
/// true when everything was copied.
CTKCORE_EXPORT bool copyDirRecursively(const QString& srcPath, const QString& dstPath,
  bool includeSymbolicLinks = true);

/// The power of ten nearest to \a value (sign kept): 7 gives 10, 40.5 gives
/// 10, 0.04 gives 0.01, -123 gives -100; a value half-way keeps the lower
/// power. 0, infinities and NaN are returned unchanged.
CTKCORE_EXPORT double closestPowerOfTen(double value);

/// The exponent of \a value in powers of ten (floor of log10 |value|): 255
/// gives 2, 1 gives 0, 0.05 gives -2. INT_MIN for 0, infinities and NaN.
CTKCORE_EXPORT int orderOfMagnitude(double value);

/// The number of decimals needed to write \a value (at most 15 significant
/// digits): 0.01 gives 2, 1.25 gives 2, 3 gives 0, 1e-5 gives 5. A value that
/// needs every one of the 15 digits has no end to tell (1/3, 2/3, a float read
/// as a double) and gives \a defaultDecimals.
CTKCORE_EXPORT int significantDecimals(double value, int defaultDecimals = -1);

} // namespace ctk

#endif
