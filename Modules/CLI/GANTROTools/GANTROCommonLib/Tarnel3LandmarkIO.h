#ifndef Tarnel3LandmarkIO_h
#define Tarnel3LandmarkIO_h

// Named landmark points in comma-separated text files, in the markups
// fiducial format (version 4.6) or the fiducial list format, and landmark
// weights. Points in memory are in the toolkit's LPS physical space; files
// hold RAS coordinates unless they declare LPS.

#include <itkPoint.h>

#include <map>
#include <string>

using LandmarksMapType = std::map<std::string, itk::Point<double, 3>>;
using LandmarksWeightMapType = std::map<std::string, double>;

enum TARNEL_LANDMARK_FILE_ENUMERATION
{
  TARNEL_FCSV_BEGIN = 0,
  TARNEL_FIDUCIAL_LIST_FCSV = 1,
  TARNEL_MARKUPS_FCSV = 2,
  TARNEL_FCSV_END = 3
};

/// Reads a landmark file of either format into a map from name to point.
/// Throws the toolkit's exception for a missing, unreadable or unrecognised
/// file, and for a point line whose coordinates are not numbers or that has
/// too few fields (the message names the file and the line); empty lines are
/// skipped.
LandmarksMapType ReadTarnel3toITKLmk(const std::string& landmarksFilename);

/// Writes the landmarks (those with a name) in the given format. The file
/// is replaced only once it is complete. Throws the toolkit's exception for
/// a format value that names no format, a name that the format cannot hold
/// (one with a comma or a line break: the file would not read back), and a
/// file that cannot be written; the old file then stays as it was.
void WriteITKtoTarnel3Lmk(const std::string& landmarksFilename, const LandmarksMapType& landmarks,
  const TARNEL_LANDMARK_FILE_ENUMERATION tarnelLmkType = TARNEL_MARKUPS_FCSV);

/// Reads a weights file ("name,weight" lines after an optional header line
/// whose first field is "Landmark"; comment and empty lines skipped). Each
/// weight is rounded to single precision. Throws when the file cannot be
/// opened, a weight is not a number or a line has no comma.
LandmarksWeightMapType ReadLandmarkWeights(const std::string& weightFilename);

#endif
