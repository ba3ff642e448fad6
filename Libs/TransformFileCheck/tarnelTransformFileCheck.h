#ifndef tarnelTransformFileCheck_h
#define tarnelTransformFileCheck_h

#include "TarnelTransformFileCheckExport.h"

#include <string>

/// Looking at a transform file before the image toolkit reads it. Transforms
/// on a grid (B-splines, displacement and velocity fields) take the size of
/// their grid from their fixed parameters and allocate it when the toolkit
/// sets them; a file whose grid does not match the parameters it holds makes
/// the toolkit's reader allocate what the file never fills, or fail an
/// allocation and free memory twice (ITK 5.2). Text (".tfm", ".txt"),
/// MATLAB (".mat") and HDF5 files are walked without the toolkit's readers. Every
/// reader of transform files, the application's and every tool's, calls it
/// before handing the file over.
namespace tarnel
{
/// Makes the toolkit's transform factory know every transform type that
/// transform files are read in: its default ones and the plain matrix and
/// offset transform ("MatrixOffsetTransformBase_double_3_3", written by
/// registration programs), which the toolkit does not register itself.
/// Once per process; safe to call from any reader.
TARNELTRANSFORMFILECHECK_EXPORT void RegisterTransformTypes();

/// False, with the reason in \a why, when a parameter or fixed parameter
/// of a transform of \a fileName is no finite number (in a text file: not
/// a decimal number, as "nan", "inf" or "1e309"), when a grid transform
/// does not match its parameters (wrong number of fixed parameters, an
/// invalid grid size, a grid larger or smaller than the parameters), when a
/// composite transform of a text file gives parameters of its own, when
/// another transform of a text file lacks its "Parameters:" or its
/// "FixedParameters:" line, or when another transform holds more or fewer
/// parameters than its type takes (as the toolkit's transform factory makes
/// it). A file
/// that cannot be walked (missing, another layout) passes: the toolkit's
/// reader reports it. \a walkedAsHDF5, when given, tells whether the file
/// was opened and walked as an HDF5 file (its name not that of a text or
/// MATLAB file): a reader may then hand it to the toolkit's HDF5 transform
/// reader at once, without the toolkit opening it again to find its reader.
TARNELTRANSFORMFILECHECK_EXPORT bool TransformFileGridsMatchParameters(const std::string& fileName,
  std::string* why = nullptr, bool* walkedAsHDF5 = nullptr);

/// TransformFileGridsMatchParameters with the message a reader reports:
/// "Cannot read transform file <name>: it is damaged (<reason>)." in
/// \a error.
TARNELTRANSFORMFILECHECK_EXPORT bool CheckTransformFileBeforeReading(const std::string& fileName,
  std::string* error = nullptr, bool* walkedAsHDF5 = nullptr);
} // namespace tarnel

#endif
