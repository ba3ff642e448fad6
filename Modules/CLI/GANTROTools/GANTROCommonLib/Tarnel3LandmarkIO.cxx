/*
 * Parses and writes landmark text line by line, negating x and y to pass between RAS in the file
 * and LPS in memory. The landmark reader picks the format from the first line, then reads the file
 * again from the top through a second stream. The writer builds the whole text in memory before it
 * touches a file, so a bad name throws while the old file is still intact. Number parsing and
 * trimming are shared by the landmark and weight readers.
 */
#include "Tarnel3LandmarkIO.h"

#include "GANTROReplaceFile.h"

#include <itkImageFileReader.h>
#include <itkMacro.h>
#include <itkNumberToString.h>
#include <itksys/SystemTools.hxx>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace
{
[[noreturn]] void ThrowReaderException(const std::string& description)
{
  throw itk::ImageFileReaderException(__FILE__, __LINE__, description.c_str(), "unknown");
}

[[noreturn]] void ThrowError(const std::string& message)
{
  throw itk::ExceptionObject(__FILE__, __LINE__, "ITK ERROR: " + message, "unknown");
}

/// The number at the start of a field, as the standard text-to-double
/// conversion reads it: leading white space skipped, trailing text ignored.
/// False when the field holds no number or it is out of range.
bool LeadingDouble(const std::string& field, double& value)
{
  const char* begin = field.c_str();
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so a stale ERANGE from an earlier
  // call would reject a good number.
  errno = 0;
  value = std::strtod(begin, &end);
  // "12abc" gives 12, while "abc" or a field of blanks leaves end at begin and fails.
  return end != begin && errno != ERANGE;
}

double Coordinate(const std::string& field, const std::string& fileName, std::size_t lineNumber)
{
  double value = 0.0;
  if (!LeadingDouble(field, value))
  {
    ThrowError("ERROR:  The coordinate \"" + field + "\" on line " + std::to_string(lineNumber) + " of " + fileName +
               " is not a number");
  }
  return value;
}

/// Fields between commas; a comma at the very end adds no empty field.
std::vector<std::string> SplitAtCommas(const std::string& line)
{
  std::vector<std::string> fields;
  std::istringstream stream(line);
  std::string field;
  // Neighbouring commas do give an empty field, so later columns keep their index: "a,,b" splits
  // into three fields.
  while (std::getline(stream, field, ','))
  {
    fields.push_back(field);
  }
  return fields;
}

bool IsCLocaleSpace(char c)
{
  // Compared directly because isspace follows the current locale and must not be given a negative
  // char.
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string Trimmed(const std::string& text)
{
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsCLocaleSpace(text[first]))
  {
    ++first;
  }
  while (last > first && IsCLocaleSpace(text[last - 1]))
  {
    --last;
  }
  return text.substr(first, last - first);
}
} // namespace

LandmarksMapType ReadTarnel3toITKLmk(const std::string& landmarksFilename)
{
  if (!itksys::SystemTools::FileExists(landmarksFilename))
  {
    ThrowReaderException("Error: Landmarks file not found at " + landmarksFilename);
  }
  std::string firstLine;
  {
    std::ifstream probe(landmarksFilename.c_str());
    if (!probe.is_open())
    {
      std::cerr << "Error: Failed to load landmarks file!" << std::endl;
      ThrowReaderException("Couldn't open landmarks file for reading: " + landmarksFilename);
    }
    // If nothing can be read, firstLine stays empty, matches neither format and ends in the
    // exception below.
    std::getline(probe, firstLine);
  }
  enum class Format
  {
    FiducialList,
    Markups
  };
  Format format = Format::Markups;
  if (firstLine.find("Fiducial List") != std::string::npos)
  {
    format = Format::FiducialList;
  }
  else if (firstLine.find("Markups fiducial file") == std::string::npos)
  {
    ThrowError("ERROR:  Unrecognized landmark file format for " + landmarksFilename);
  }

  // A new stream starts at the top again, so the first line also goes through the loop and
  // lineNumber matches the file.
  std::ifstream input(itksys::SystemTools::CollapseFullPath(landmarksFilename).c_str());
  if (!input.is_open())
  {
    std::cerr << "Error: Failed to load landmarks file!" << std::endl;
    ThrowReaderException("Couldn't open landmarks file for reading: " + landmarksFilename);
  }

  static const std::regex coordinateSystemPattern("# *CoordinateSystem *= *(.*)");
  LandmarksMapType landmarks;
  std::string coordinateSystem = "RAS";
  bool lps = false;
  std::string line;
  std::size_t lineNumber = 0;
  while (std::getline(input, line))
  {
    ++lineNumber;
    if (!line.empty() && line[0] == '#')
    {
      if (line.find("version") != std::string::npos)
      {
        continue;
      }
      if (line.find("CoordinateSystem") != std::string::npos)
      {
        std::smatch match;
        if (std::regex_search(line, match, coordinateSystemPattern))
        {
          coordinateSystem = match[1].str();
        }
        // "LPS" or "1" turns the flag on, "0" or "RAS" turns it off. A line the pattern does not
        // match keeps the earlier value, RAS at first. The flag applies to the points that follow
        // it.
        lps = coordinateSystem.find("LPS") != std::string::npos || coordinateSystem.find('1') != std::string::npos;
      }
      continue;
    }
    if (Trimmed(line).empty())
    {
      continue;
    }

    std::string name;
    itk::Point<double, 3> point;
    if (format == Format::FiducialList)
    {
      const std::vector<std::string> fields = SplitAtCommas(line);
      if (fields.size() < 4)
      {
        ThrowError("ERROR:  Line " + std::to_string(lineNumber) + " of " + landmarksFilename +
                   " holds no name and three coordinates");
      }
      name = fields[0];
      for (unsigned int i = 0; i < 3; ++i)
      {
        point[i] = Coordinate(fields[i + 1], landmarksFilename, lineNumber);
      }
    }
    else
    {
      const std::vector<std::string> fields = SplitAtCommas(line);
      // Field 0 is the id, 1 to 3 are the coordinates and 11 is the label, so 12 fields are the
      // least that reach the label.
      if (fields.size() < 12)
      {
        ThrowError("ERROR:  Line " + std::to_string(lineNumber) + " of " + landmarksFilename + " holds " +
                   std::to_string(fields.size()) + " fields; a markups point line holds at least 12");
      }
      for (unsigned int i = 0; i < 3; ++i)
      {
        point[i] = Coordinate(fields[i + 1], landmarksFilename, lineNumber);
      }
      name = fields[11];
    }
    if (!lps)
    {
      // RAS (10, 20, 30) becomes LPS (-10, -20, 30); z is the same in both.
      point[0] = -point[0];
      point[1] = -point[1];
    }
    // A name that occurs twice keeps its last point.
    landmarks[name] = point;
  }
  return landmarks;
}

void WriteITKtoTarnel3Lmk(const std::string& landmarksFilename, const LandmarksMapType& landmarks,
  const TARNEL_LANDMARK_FILE_ENUMERATION tarnelLmkType)
{
  switch (tarnelLmkType)
  {
    // Only these two values go on to the writing; ThrowError does not return, so the cases below
    // cannot fall through into each other.
    case TARNEL_FIDUCIAL_LIST_FCSV:
    case TARNEL_MARKUPS_FCSV: break;
    case TARNEL_FCSV_BEGIN: ThrowError("ERROR:  MODE NOT IMPLEMENTED FOR LANDMARK WRITING (TARNEL_FCSV_BEGIN)");
    case TARNEL_FCSV_END: ThrowError("ERROR:  MODE NOT IMPLEMENTED FOR LANDMARK WRITING (TARNEL_FCSV_END)");
    default:
      ThrowError("ERROR:  MODE NOT IMPLEMENTED FOR LANDMARK WRITING (No Match): " +
                 std::to_string(static_cast<int>(tarnelLmkType)));
  }
  const std::string fullPath = itksys::SystemTools::CollapseFullPath(landmarksFilename);

  // Gives the shortest text that reads back to the same double, so coordinates survive a round
  // trip.
  itk::NumberToString<double> number;
  std::size_t written = 0;
  // Points are collected first because the fiducial list header states how many were written. The
  // map hands them out sorted by name.
  std::ostringstream points;
  for (const auto& landmark : landmarks)
  {
    const std::string& name = landmark.first;
    if (name.empty())
    {
      continue;
    }
    if (name.find_first_of(",\n\r") != std::string::npos)
    {
      ThrowError("ERROR:  The landmark name \"" + name + "\" holds a comma or a line break, which " +
                 landmarksFilename + " could not hold");
    }
    const itk::Point<double, 3>& point = landmark.second;
    const std::string coordinates = number(-point[0]) + "," + number(-point[1]) + "," + number(point[2]);
    if (tarnelLmkType == TARNEL_MARKUPS_FCSV)
    {
      // A landmark AC at LPS (1, 2, 3), written third, becomes
      // "vtkKSDLMarkupsFiducialNode_2,-1,-2,3,0,0,0,1,1,1,0,AC,,", which puts the name in field
      // 11, where the reader looks for it.
      points << "vtkKSDLMarkupsFiducialNode_" << written << "," << coordinates << ",0,0,0,1,1,1,0," << name << ",,\n";
    }
    else
    {
      points << name << "," << coordinates << ",1,1\n";
    }
    ++written;
  }

  std::ostringstream text;
  if (tarnelLmkType == TARNEL_MARKUPS_FCSV)
  {
    text << "# Markups fiducial file version = 4.6\n"
         << "# CoordinateSystem = 0\n"
         << "# columns = id,x,y,z,ow,ox,oy,oz,vis,sel,lock,label,desc,associatedNodeID\n";
  }
  else
  {
    text << "#Fiducial List file " << fullPath << "\n"
         << "#numPoints = " << written << "\n"
         << "#symbolScale = 5\n"
         << "#visibility = 1\n"
         << "#textScale = 4.5\n"
         << "#color = 0.4,1,1\n"
         << "#selectedColor = 1,0.5,0.5\n"
         << "#label,x,y,z,sel,vis\n";
  }
  text << points.str();
  const std::string contents = text.str();

  try
  {
    GANTROUtils::WriteFileReplacing(fullPath, [&contents](const std::string& path) {
      std::ofstream output(path.c_str(), std::ios::out | std::ios::trunc | std::ios::binary);
      output << contents;
      // Closing flushes the buffer, so a failure at that point shows in the stream state tested
      // next.
      output.close();
      if (!output)
      {
        itkGenericExceptionMacro(<< "Writing " << path << " failed");
      }
    });
  }
  catch (const itk::ExceptionObject&)
  {
    std::cerr << "Error: Can't write Tarnel3 landmark file " << fullPath << std::endl;
    ThrowReaderException("Couldn't open landmarks file for writing");
  }
}

LandmarksWeightMapType ReadLandmarkWeights(const std::string& weightFilename)
{
  std::ifstream input(weightFilename.c_str());
  if (!input.is_open())
  {
    std::cerr << "Fail to open weight file " << std::endl;
    ThrowReaderException("Couldn't open landmark weight file for reading");
  }
  LandmarksWeightMapType weights;
  std::string line;
  std::size_t lineNumber = 0;
  while (std::getline(input, line))
  {
    ++lineNumber;
    // Trimming also drops the carriage return of a file with CRLF line ends.
    line = Trimmed(line);
    if (line.empty() || line[0] == '#')
    {
      continue;
    }
    const std::size_t comma = line.find(',');
    // Without a comma, substr takes the whole line, so a bare "Landmark" header is skipped before
    // the comma check below can refuse it.
    const std::string name = line.substr(0, comma);
    if (name == "Landmark")
    {
      continue;
    }
    if (comma == std::string::npos)
    {
      ThrowError("ERROR:  Line " + std::to_string(lineNumber) + " of " + weightFilename +
                 " holds no comma between a landmark name and its weight");
    }
    double weight = 0.0;
    if (!LeadingDouble(line.substr(comma + 1), weight))
    {
      ThrowError(
        "ERROR:  The weight on line " + std::to_string(lineNumber) + " of " + weightFilename + " is not a number");
    }
    // A weight of 0.1 is stored as about 0.1000000015. A later line with the same name replaces
    // the earlier weight.
    weights[name] = static_cast<double>(static_cast<float>(weight));
  }
  return weights;
}
