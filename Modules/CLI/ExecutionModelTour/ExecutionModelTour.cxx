// The reference tool of the command-line module framework: it declares one
// parameter of every kind and passes data through files: a transform copied
// within a scene file, seed points written to a point file, a table read,
// completed and written, regions listed, and fixed simple return values.

#include "ExecutionModelTourCLP.h"

#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsFiducialStorageNode.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>

#include <vtkDelimitedTextReader.h>
#include <vtkDelimitedTextWriter.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkTable.h>
#include <vtkVariant.h>
#include <vtkVector.h>
#include <vtksys/SystemTools.hxx>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{
/// A scene-file reference "path#node", split at its last number sign.
void SplitReference(const std::string& reference, std::string& path, std::string& id)
{
  const std::size_t sign = reference.rfind('#');
  if (sign == std::string::npos)
  {
    path.clear();
    id.clear();
    return;
  }
  path = reference.substr(0, sign);
  id = reference.substr(sign + 1);
}

/// Points need three numbers and regions six: refused otherwise, rather
/// than read beyond what was given.
std::string CheckLists(const std::vector<std::vector<float>>& seeds, const std::vector<std::vector<float>>& regions)
{
  for (std::size_t i = 0; i < seeds.size(); ++i)
  {
    if (seeds[i].size() < 3)
      return "Seed " + std::to_string(i) + " has " + std::to_string(seeds[i].size()) +
             " coordinates; a seed needs three (x,y,z).";
  }
  for (std::size_t i = 0; i < regions.size(); ++i)
  {
    if (regions[i].size() < 6)
      return "Region " + std::to_string(i) + " has " + std::to_string(regions[i].size()) +
             " numbers; a region needs six (center x,y,z and radius x,y,z).";
  }
  return std::string();
}

void PrintTriple(const std::vector<float>& values, std::size_t first)
{
  std::cout << values[first] << ", " << values[first + 1] << ", " << values[first + 2] << std::endl;
}
/// Copies the input transform node onto the output one in the scene file
/// and writes the scene file; false (told on the error output) when a node
/// is missing or the file cannot be written.
bool CopyTransformInScene(const std::string& scenePath1, const std::string& id1, const std::string& id2,
  const std::string& scenePath2)
{
  // The scene is read and written as a scene file only: the data files its
  // storage nodes name are neither read nor written.
  vtkNew<vtkKSDLScene> scene;
  scene->SetURL(scenePath1.c_str());
  // A scene file that is not there holds no node (and is not an error of
  // the scene library).
  if (!scenePath1.empty() && vtksys::SystemTools::FileExists(scenePath1, true))
  {
    scene->Import(nullptr);
  }
  vtkKSDLNode* inputTransform = scene->GetNodeByID(id1.c_str());
  if (!inputTransform)
  {
    std::cerr << "No input transform found! Specified transform ID = " << id1 << std::endl;
    return false;
  }
  vtkKSDLNode* outputTransform = scene->GetNodeByID(id2.c_str());
  if (!outputTransform)
  {
    std::cerr << "No output transform found! Specified transform ID = " << id2 << std::endl;
    return false;
  }
  outputTransform->Copy(inputTransform);
  if (!scene->Commit(scenePath2.c_str(), nullptr))
  {
    std::cerr << "Cannot write the scene file " << scenePath2 << std::endl;
    return false;
  }
  return true;
}

/// Reads the tab-separated table, when given, and completes its first
/// column's first two cells; writes the table, when asked for. False (told
/// on the error output) when a table cannot be read or written.
bool CompleteTable(const std::string& inputDT, const std::string& outputDT)
{
  vtkSmartPointer<vtkTable> table = vtkSmartPointer<vtkTable>::New();
  if (!inputDT.empty())
  {
    std::ifstream probe(inputDT.c_str());
    if (!probe)
    {
      std::cerr << "Cannot read the table " << inputDT << std::endl;
      return false;
    }
    probe.close();
    vtkNew<vtkDelimitedTextReader> reader;
    reader->SetFileName(inputDT.c_str());
    reader->SetFieldDelimiterCharacters("\t");
    reader->SetHaveHeaders(true);
    reader->SetDetectNumericColumns(true);
    reader->Update();
    table = reader->GetOutput();
    std::cout << "number of rows:" << table->GetNumberOfRows() << std::endl;
    std::cout << "number of cols:" << table->GetNumberOfColumns() << std::endl;
    if (table->GetNumberOfColumns() < 1)
    {
      std::cerr << "The table " << inputDT << " has no column to complete" << std::endl;
      return false;
    }
    if (table->GetNumberOfRows() < 1)
      table->InsertNextBlankRow(0);
    table->SetValue(0, 0, vtkVariant("Computed first"));
    if (table->GetNumberOfRows() <= 1)
      table->InsertNextBlankRow(0);
    table->SetValue(1, 0, vtkVariant("Computed second"));
  }
  if (!outputDT.empty())
  {
    vtkNew<vtkDelimitedTextWriter> writer;
    writer->SetFileName(outputDT.c_str());
    writer->SetFieldDelimiter("\t");
    writer->SetInputData(table);
    if (writer->Write() != 1)
    {
      std::cerr << "Cannot write the table " << outputDT << std::endl;
      return false;
    }
  }
  return true;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;

  std::cout << "Input file = " << file1 << std::endl;
  std::cout << "Files size = " << files.size() << std::endl;
  std::cout << "Output file = " << outputFile1 << std::endl;
  std::cout << "Boolean 1 = " << boolean1 << std::endl;
  std::cout << "Boolean 2 = " << boolean2 << std::endl;
  std::cout << "Boolean 3 = " << boolean3 << std::endl;

  if (transform1.empty())
  {
    std::cerr << "transform1 parameter is required" << std::endl;
    return EXIT_FAILURE;
  }
  if (transform2.empty())
  {
    std::cerr << "transform2 parameter is required" << std::endl;
    return EXIT_FAILURE;
  }
  std::string scenePath1, id1, scenePath2, id2;
  SplitReference(transform1, scenePath1, id1);
  SplitReference(transform2, scenePath2, id2);
  std::cout << "Transform1 filename: " << scenePath1 << std::endl;
  std::cout << "Transform1 ID: " << id1 << std::endl;
  std::cout << "Transform2 filename: " << scenePath2 << std::endl;
  std::cout << "Transform2 ID: " << id2 << std::endl;
  if (scenePath1 != scenePath2)
  {
    std::cerr << "Module only accepts transforms from the same scene. Two scenes were specified: " << scenePath1
              << " and " << scenePath2 << std::endl;
    return EXIT_FAILURE;
  }
  const std::string problem = CheckLists(seed, regions);
  if (!problem.empty())
  {
    std::cerr << problem << std::endl;
    return EXIT_FAILURE;
  }

  if (!CopyTransformInScene(scenePath1, id1, id2, scenePath2))
  {
    return EXIT_FAILURE;
  }

  std::cout << "Have an input seed list of size " << seed.size() << std::endl;
  for (std::size_t i = 0; i < seed.size(); ++i)
  {
    std::cout << i << "\t" << seed[i][0] << "\t" << seed[i][1] << "\t" << seed[i][2] << std::endl;
  }

  if (!seedsFile.empty())
  {
    std::cout << "Have an input seeds file with name " << seedsFile << std::endl;
    vtkNew<vtkKSDLMarkupsFiducialNode> points;
    vtkNew<vtkKSDLMarkupsFiducialStorageNode> storage;
    storage->SetFileName(seedsFile.c_str());
    if (!storage->ReadData(points, false))
    {
      std::cerr << "Cannot read the seeds file " << seedsFile << std::endl;
      return EXIT_FAILURE;
    }
    std::cout << "Number of fids read = " << points->GetNumberOfControlPoints()
              << ", coordinate system flag = " << storage->GetCoordinateSystem() << std::endl;
    for (int i = 0; i < points->GetNumberOfControlPoints(); ++i)
    {
      double position[3];
      points->GetNthControlPointPosition(i, position);
      std::cout << i << "\t" << position[0] << "\t" << position[1] << "\t" << position[2] << std::endl;
    }
  }

  vtkNew<vtkKSDLMarkupsFiducialNode> seedsCopy;
  seedsCopy->SetName("seedsCopy");
  for (std::size_t i = 0; i < seed.size(); ++i)
  {
    std::cout << "Copying seed list to output file list: " << seed[i][0] << ", " << seed[i][1] << ", " << seed[i][2]
              << std::endl;
    seedsCopy->AddControlPoint(vtkVector3d(seed[i][0], seed[i][1], seed[i][2]), std::string());
    if (i == 0)
    {
      seedsCopy->SetNthControlPointLocked(0, true);
      seedsCopy->SetNthControlPointSelected(0, false);
      seedsCopy->SetNthControlPointVisibility(0, false);
    }
  }
  if (!seedsOutFile.empty())
  {
    vtkNew<vtkKSDLMarkupsFiducialStorageNode> storage;
    storage->SetFileName(seedsOutFile.c_str());
    storage->UseLPSOn();
    if (!storage->WriteData(seedsCopy))
    {
      std::cerr << "Cannot write the seeds file " << seedsOutFile << std::endl;
      return EXIT_FAILURE;
    }
  }

  if (!CompleteTable(inputDT, outputDT))
  {
    return EXIT_FAILURE;
  }

  if (!regions.empty())
  {
    std::cout << "Regions:" << std::endl;
    for (const std::vector<float>& region : regions)
    {
      std::cout << "  region:" << std::endl;
      std::cout << "    center: ";
      PrintTriple(region, 0);
      std::cout << "    radius: ";
      PrintTriple(region, 3);
      if (region.size() == 15)
      {
        // The axes are the columns of the matrix stored row by row.
        std::cout << "    axis X: " << region[6] << ", " << region[9] << ", " << region[12] << std::endl;
        std::cout << "    axis Y: " << region[7] << ", " << region[10] << ", " << region[13] << std::endl;
        std::cout << "    axis Z: " << region[8] << ", " << region[11] << ", " << region[14] << std::endl;
      }
    }
    std::cout << std::endl;
  }

  if (!returnParameterFile.empty())
  {
    std::ofstream returns(returnParameterFile.c_str(), std::ios::out | std::ios::trunc);
    if (returns)
    {
      returns << "anintegerreturn =  10" << std::endl;
      returns << "abooleanreturn = true" << std::endl;
      returns << "afloatreturn = 34.2" << std::endl;
      returns << "adoublereturn = 102.7" << std::endl;
      returns << "astringreturn = Good-bye" << std::endl;
      returns << "anintegervectorreturn = 4,5,6,7" << std::endl;
      returns << "astringchoicereturn = Maple" << std::endl;
    }
  }
  return EXIT_SUCCESS;
}
