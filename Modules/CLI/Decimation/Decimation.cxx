// Reduces the triangles of a surface model: with the fast quadric
// simplifier of Simplify.h (OBJ files) or with the visualization toolkit's
// quadric decimation and DecimatePro filters (OBJ and VTP files).

#include "DecimationCLP.h"

#include "Simplify.h"
#include "TarnelCLIOutputFile.h"
#include "itkFactoryRegistrarFormatLists.h"
#include "vtkKSDLMeshFileChecker.h"

#include <vtkAlgorithm.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDecimatePro.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkOBJWriter.h>
#include <vtkPolyData.h>
#include <vtkQuadricDecimation.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>
#include <vtkXMLPolyDataReader.h>
#include <vtkXMLPolyDataWriter.h>
#include <vtksys/SystemTools.hxx>

#include <cmath>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

namespace
{
/// The last extension of a path (from its last dot on), in lower case.
std::string LowerExtension(const std::string& path)
{
  // The dot stays in the result, so "Model.v2.OBJ" gives ".obj", which is the form the table
  // entries are compared in.
  return vtksys::SystemTools::LowerCase(vtksys::SystemTools::GetFilenameLastExtension(path));
}

/// The model formats of the format table that the tool reads and writes.
enum class MeshFormat
{
  // Stands both for an extension the table lacks and for a table format this tool has no code for.
  Other,
  OBJ,
  XMLPolyData
};

/// The tool's format of the files named like \a path: the format of the
/// table that reads (or, \a written, writes) its last extension.
MeshFormat FormatOf(const std::string& path, bool written)
{
  struct Entry
  {
    const char* Name;
    const char* Extension;
  };
// The format lists apply this macro to their entries. Stringizing the name gives the text that is
// compared with "OBJ" and "XMLPolyData" below, so renaming a table entry changes what this tool
// accepts.
#define DECIMATION_MODEL_FORMAT(name, formatExtension) { #name, formatExtension },
  static const std::vector<Entry> read = { TARNEL_MODEL_READ_FORMATS(DECIMATION_MODEL_FORMAT) };
  static const std::vector<Entry> write = { TARNEL_MODEL_WRITE_FORMATS(DECIMATION_MODEL_FORMAT) };
#undef DECIMATION_MODEL_FORMAT
  const std::string extension = LowerExtension(path);
  // The first entry with the extension decides, even when its name maps to Other; later entries
  // with the same extension are not looked at.
  for (const Entry& entry : written ? write : read)
  {
    if (extension == entry.Extension)
    {
      const std::string name = entry.Name;
      return name == "OBJ" ? MeshFormat::OBJ : name == "XMLPolyData" ? MeshFormat::XMLPolyData : MeshFormat::Other;
    }
  }
  return MeshFormat::Other;
}

/// Counts the errors a VTK algorithm raises (and keeps them from the
/// toolkit's own error window).
class ErrorWatch
{
public:
  // The callback keeps a raw pointer to this object, which is why copying is deleted and the
  // destructor has to detach it.
  explicit ErrorWatch(vtkAlgorithm* algorithm)
    : Algorithm(algorithm)
  {
    this->Callback->SetClientData(this);
    // VTK takes a plain function pointer here, so the lambda captures nothing and gets its
    // instance back through the client data.
    this->Callback->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
      ErrorWatch* self = static_cast<ErrorWatch*>(clientData);
      ++self->Errors;
      // Only the first text is kept for the report, while the count goes on rising with later
      // errors.
      if (callData && self->Message.empty())
      {
        self->Message = static_cast<const char*>(callData);
      }
    });
    this->Tag = algorithm->AddObserver(vtkCommand::ErrorEvent, this->Callback);
  }
  // The watched algorithm lives on after the watch, as the reader does in ToolkitDecimation, so a
  // later error would otherwise call into a destroyed object.
  ~ErrorWatch() { this->Algorithm->RemoveObserver(this->Tag); }
  ErrorWatch(const ErrorWatch&) = delete;
  ErrorWatch& operator=(const ErrorWatch&) = delete;

  int Errors = 0;
  std::string Message;

private:
  // Not owned: the algorithm must outlive the watch, because the destructor still uses it.
  vtkAlgorithm* Algorithm;
  vtkNew<vtkCallbackCommand> Callback;
  unsigned long Tag = 0;
};

/// Tells why a written output failed, on standard error.
int ReportWriteFailure(const std::string& outputModel, const std::string& why)
{
  // Returning the exit code lets a caller report and leave in one statement.
  std::cerr << "Failed to write output model file " << outputModel << ": " << why << std::endl;
  return EXIT_FAILURE;
}

// Loads, reduces and writes the mesh held in the Simplify namespace, so the lock is kept until the
// last count is printed. A lossless run uses neither the target nor the aggressiveness, but still
// has to pass the target check.
int FastQuadric(const std::string& inputModel, const std::string& outputModel, double reductionFactor,
  double aggressiveness, bool lossless, bool verbose)
{
  // The simplifier's mesh is shared by the whole library: one run at a time.
  std::lock_guard<std::mutex> lock(Simplify::Lock());
  if (!Simplify::load_obj(inputModel.c_str(), false))
  {
    if (!inputModel.empty() && vtksys::SystemTools::FileExists(inputModel, true))
    {
      return EXIT_FAILURE; // refused, with the reason on standard error
    }
  }
  if (Simplify::triangles.size() < 3 || Simplify::vertices.size() < 3)
  {
    std::cerr << "Minimum 3 triangles are needed." << std::endl;
    return EXIT_FAILURE;
  }
  const std::size_t startCount = Simplify::triangles.size();
  // The factor is the share to remove: 1000 triangles at 0.75 give a target of 250. Passing
  // through float rounds counts above 16777216 to the nearest float value.
  const double wanted = static_cast<double>(static_cast<float>(startCount)) * (1.0 - reductionFactor);
  const int target = static_cast<int>(std::round(wanted));
  // The smallest target accepted is 4. For example, 10 triangles at 0.75 give 2.5, which rounds to
  // 3 and is refused.
  if (target <= 3)
  {
    std::cerr << "Object will not survive such extreme decimation." << std::endl;
    return EXIT_FAILURE;
  }
  std::cout << "Input: " << Simplify::vertices.size() << " vertices," << startCount << " triangles (target " << target
            << ")" << std::endl;
  if (lossless)
  {
    Simplify::simplify_mesh_lossless(verbose);
  }
  else
  {
    Simplify::simplify_mesh(target, aggressiveness, verbose);
  }
  // Losing a single triangle counts as success, even if the target was missed. A run that removes
  // none ends before the output file is opened.
  if (Simplify::triangles.size() >= startCount)
  {
    std::cerr << "Unable to reduce mesh." << std::endl;
    return EXIT_FAILURE;
  }

  try
  {
    // Commit is reached only after write_obj has succeeded; a failed write leaves this block with
    // the output uncommitted.
    tarnel_cli::OutputFile output(outputModel);
    // A lossless reduction is written to full precision.
    if (!Simplify::write_obj(output.GetWritePath().c_str(), lossless))
    {
      return EXIT_FAILURE;
    }
    output.Commit();
  }
  catch (itk::ExceptionObject& exception)
  {
    std::printf("write_obj: can't write data file \"%s\".\n", outputModel.c_str());
    std::cerr << exception.GetDescription() << std::endl;
    return EXIT_FAILURE;
  }
  // Prints the reduction reached, not the one asked for: 1000 triangles brought down to 250 show
  // 0.75.
  std::cout << "Output: " << Simplify::vertices.size() << " vertices," << Simplify::triangles.size() << " triangles ("
            << 1.0 - static_cast<double>(Simplify::triangles.size()) / startCount << " reduction)" << std::endl;
  return EXIT_SUCCESS;
}

int ToolkitDecimation(const std::string& inputModel, const std::string& outputModel, const std::string& method,
  double reductionFactor, bool boundaryDeletion)
{
  const std::string inputExtension = LowerExtension(inputModel);
  const MeshFormat inputFormat = FormatOf(inputModel, false);
  // Holding the base class lets one pipeline serve both formats, and this reference keeps the
  // reader alive after the vtkNew in its branch goes out of scope.
  vtkSmartPointer<vtkAlgorithm> reader;
  if (inputFormat == MeshFormat::OBJ)
  {
    vtkNew<vtkOBJReader> objReader;
    objReader->SetFileName(inputModel.c_str());
    reader = objReader;
  }
  else if (inputFormat == MeshFormat::XMLPolyData)
  {
    vtkNew<vtkXMLPolyDataReader> xmlReader;
    xmlReader->SetFileName(inputModel.c_str());
    reader = xmlReader;
  }
  else
  {
    std::cerr << "Input mesh is expected in OBJ or VTP file format." << std::endl;
    return EXIT_FAILURE;
  }
  // The readers trust what a file states; the checker looks first.
  vtkNew<vtkKSDLMeshFileChecker> checker;
  if (!checker->CheckFile(inputModel, inputExtension))
  {
    std::cerr << "Failed to read input model file " << inputModel << ": " << checker->GetErrorString() << std::endl;
    return EXIT_FAILURE;
  }
  {
    ErrorWatch readErrors(reader);
    reader->Update();
    vtkPolyData* read = vtkPolyData::SafeDownCast(reader->GetOutputDataObject(0));
    // An error event, a missing output and an empty mesh all count as failure, since a reader can
    // finish without raising an error and still deliver nothing.
    if (readErrors.Errors || !read || read->GetNumberOfPoints() == 0 || read->GetNumberOfCells() == 0)
    {
      std::cerr << "Failed to read input model file " << inputModel
                << (readErrors.Message.empty() ? std::string(": it holds no mesh") : ": " + readErrors.Message)
                << std::endl;
      return EXIT_FAILURE;
    }
  }

  // Both decimation filters work on triangles, so polygons are split first. The reduction is
  // therefore relative to the split mesh: 100 quads become 200 triangles, and 0.5 aims at 100.
  vtkNew<vtkTriangleFilter> triangulate;
  triangulate->SetInputConnection(reader->GetOutputPort());
  vtkSmartPointer<vtkAlgorithm> decimate;
  if (method == "Quadric")
  {
    vtkNew<vtkQuadricDecimation> quadric;
    quadric->SetTargetReduction(reductionFactor);
    decimate = quadric;
  }
  else
  {
    vtkNew<vtkDecimatePro> pro;
    pro->SetTargetReduction(reductionFactor);
    pro->SetBoundaryVertexDeletion(boundaryDeletion);
    // Keeping the topology can stop the filter short of the requested reduction; the result is
    // written all the same.
    pro->PreserveTopologyOn();
    decimate = pro;
  }
  decimate->SetInputConnection(triangulate->GetOutputPort());
  decimate->Update();

  const MeshFormat outputFormat = FormatOf(outputModel, true);
  vtkSmartPointer<vtkAlgorithm> writer;
  if (outputFormat == MeshFormat::OBJ)
  {
    writer = vtkSmartPointer<vtkOBJWriter>::New();
  }
  else if (outputFormat == MeshFormat::XMLPolyData)
  {
    writer = vtkSmartPointer<vtkXMLPolyDataWriter>::New();
  }
  else
  {
    std::cerr << "Output mesh can be written in OBJ or VTP file format." << std::endl;
    return EXIT_FAILURE;
  }
  writer->SetInputConnection(decimate->GetOutputPort());
  try
  {
    tarnel_cli::OutputFile output(outputModel);
    // Declared after the output, so it detaches from the writer before the output object is
    // destroyed.
    ErrorWatch writeErrors(writer);
    int written = 0;
    // SetFileName and Write are not part of vtkAlgorithm, so the concrete class is needed again.
    // Only two writer classes are created above, so the other branch can rely on its cast.
    if (vtkOBJWriter* objWriter = vtkOBJWriter::SafeDownCast(writer))
    {
      objWriter->SetFileName(output.GetWritePath().c_str());
      written = objWriter->Write();
    }
    else
    {
      vtkXMLPolyDataWriter* xmlWriter = vtkXMLPolyDataWriter::SafeDownCast(writer);
      xmlWriter->SetFileName(output.GetWritePath().c_str());
      written = xmlWriter->Write();
    }
    // Either sign of failure, a zero result or an error event, is enough to skip the commit.
    if (!written || writeErrors.Errors)
    {
      return ReportWriteFailure(outputModel, writeErrors.Message.empty() ? "the writer failed" : writeErrors.Message);
    }
    output.Commit();
  }
  catch (itk::ExceptionObject& exception)
  {
    return ReportWriteFailure(outputModel, exception.GetDescription());
  }
  return EXIT_SUCCESS;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  // Declares the variables used below, such as method and inputModel, from the command line.
  PARSE_ARGS;
  (void)CLPProcessInformation; // the tool reports no progress

  if (method == "FastQuadric")
  {
    // Both ends must be OBJ because this path reads with load_obj and writes with write_obj.
    if (FormatOf(inputModel, false) != MeshFormat::OBJ || FormatOf(outputModel, true) != MeshFormat::OBJ)
    {
      std::cerr << "FastQuadric method only supports input/output mesh files in OBJ format." << std::endl;
      return EXIT_FAILURE;
    }
    try
    {
      // Exceptions not handled inside, such as a failed allocation, arrive here after unwinding
      // has released the simplifier's lock.
      return FastQuadric(inputModel, outputModel, reductionFactor, aggressiveness, lossless, verbose);
    }
    catch (std::exception& exception)
    {
      return tarnel_cli::ReportException(argv[0], exception);
    }
  }
  // Takes every other method name: "Quadric" selects the quadric filter and anything else
  // DecimatePro.
  return ToolkitDecimation(inputModel, outputModel, method, reductionFactor, boundaryDeletion);
}
