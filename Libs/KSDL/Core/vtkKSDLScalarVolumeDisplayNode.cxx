#include "vtkKSDLScalarVolumeDisplayNode.h"

#include <vtkAlgorithmOutput.h>
#include <vtkDataArray.h>
#include <vtkImageAppendComponents.h>
#include <vtkImageData.h>
#include <vtkImageExtractComponents.h>
#include <vtkImageMapToWindowLevelColors.h>
#include <vtkImageThreshold.h>
#include <vtkLookupTable.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstring>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLScalarVolumeDisplayNode);

namespace
{
/// Range and histogram of every step-th value of the first component.
/// Returns the number of finite samples; \a flat when all are equal.
template <typename T>
vtkIdType SampleHistogram(const T* values, vtkIdType count, int components, vtkIdType step, double range[2],
  std::vector<vtkIdType>& histogram, double& scale, bool& flat)
{
  vtkIdType sampled = 0;
  for (vtkIdType i = 0; i < count; i += step)
  {
    double value = static_cast<double>(values[i * components]);
    if (std::isfinite(value))
    {
      range[0] = std::min(range[0], value);
      range[1] = std::max(range[1], value);
      ++sampled;
    }
  }
  if (sampled == 0)
  {
    return 0;
  }
  flat = range[1] <= range[0];
  if (flat)
  {
    return sampled;
  }
  const int bins = static_cast<int>(histogram.size());
  scale = (bins - 1) / (range[1] - range[0]);
  for (vtkIdType i = 0; i < count; i += step)
  {
    double value = static_cast<double>(values[i * components]);
    if (std::isfinite(value))
    {
      ++histogram[static_cast<int>((value - range[0]) * scale)];
    }
  }
  return sampled;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLScalarVolumeDisplayNode::vtkKSDLScalarVolumeDisplayNode() = default;

//----------------------------------------------------------------------------
vtkImageExtractComponents* vtkKSDLScalarVolumeDisplayNode::GetFirstComponentStage()
{
  // Made the first time an input of several components is mapped: a scene
  // of many volumes of one component never needs it, and each threaded
  // image filter costs tens of kilobytes.
  if (!this->ExtractFirstComponent)
  {
    this->ExtractFirstComponent = vtkSmartPointer<vtkImageExtractComponents>::New();
    this->ExtractFirstComponent->SetComponents(0);
    this->ExtractFirstComponent->SetInputConnection(this->GetInputImageDataConnection());
    this->UpdateImageDataPipeline();
  }
  return this->ExtractFirstComponent;
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::BuildOutputStages()
{
  // The mapped (and thresholded) output is made only when someone asks for
  // it: the slice views map the resliced voxels themselves.
  if (this->MapToWindowLevelColors)
  {
    return;
  }
  this->GreyLookup = vtkSmartPointer<vtkLookupTable>::New();
  this->GreyLookup->SetNumberOfTableValues(256);
  this->GreyLookup->SetSaturationRange(0, 0);
  this->GreyLookup->SetValueRange(0, 1);
  this->GreyLookup->SetHueRange(0, 0);
  this->GreyLookup->SetAlphaRange(1, 1);
  this->GreyLookup->Build();
  this->MapToWindowLevelColors = vtkSmartPointer<vtkImageMapToWindowLevelColors>::New();
  this->MapToWindowLevelColors->SetOutputFormatToRGBA();
  this->ExtractRGB = vtkSmartPointer<vtkImageExtractComponents>::New();
  this->ExtractRGB->SetComponents(0, 1, 2);
  this->ExtractRGB->SetInputConnection(this->MapToWindowLevelColors->GetOutputPort());
  this->Threshold = vtkSmartPointer<vtkImageThreshold>::New();
  this->Threshold->SetInValue(255);
  this->Threshold->SetOutValue(0);
  this->Threshold->ReplaceInOn();
  this->Threshold->ReplaceOutOn();
  this->Threshold->SetOutputScalarTypeToUnsignedChar();
  this->AppendComponents = vtkSmartPointer<vtkImageAppendComponents>::New();
  this->AppendComponents->AddInputConnection(this->ExtractRGB->GetOutputPort());
  this->AppendComponents->AddInputConnection(this->Threshold->GetOutputPort());
  this->UpdateImageDataPipeline();
}

//----------------------------------------------------------------------------
vtkKSDLScalarVolumeDisplayNode::~vtkKSDLScalarVolumeDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Window: " << this->Window << "\n";
  os << indent << "Level: " << this->Level << "\n";
  os << indent << "AutoWindowLevel: " << this->AutoWindowLevel << "\n";
  os << indent << "ApplyThreshold: " << this->ApplyThreshold << "\n";
  os << indent << "LowerThreshold: " << this->LowerThreshold << "\n";
  os << indent << "UpperThreshold: " << this->UpperThreshold << "\n";
  os << indent << "WindowMappingMethod: " << this->WindowMappingMethod << "\n";
  os << indent << "InvertDisplayScalarRange: " << this->InvertDisplayScalarRange << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "window", DoubleToString(this->Window));
  WriteXMLAttribute(of, "level", DoubleToString(this->Level));
  WriteXMLAttribute(of, "upperThreshold", DoubleToString(this->UpperThreshold));
  WriteXMLAttribute(of, "lowerThreshold", DoubleToString(this->LowerThreshold));
  WriteXMLAttribute(of, "autoWindowLevel", std::to_string(this->AutoWindowLevel));
  WriteXMLAttribute(of, "applyThreshold", std::to_string(this->ApplyThreshold));
  WriteXMLAttribute(of, "autoThreshold", std::to_string(this->AutoThreshold));
  WriteXMLAttribute(of, "windowMappingMethod", std::to_string(this->WindowMappingMethod));
  WriteXMLAttribute(of, "invertDisplayScalarRange", std::to_string(this->InvertDisplayScalarRange));
  if (!this->WindowLevelPresets.empty())
  {
    std::ostringstream presets;
    for (size_t i = 0; i < this->WindowLevelPresets.size(); ++i)
    {
      presets << (i ? ";" : "") << DoubleToString(this->WindowLevelPresets[i].first) << "|"
              << DoubleToString(this->WindowLevelPresets[i].second);
    }
    WriteXMLAttribute(of, "windowLevelPresets", presets.str());
  }
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Window and level read from a scene are kept: the automatic levels
  // follow the saved flag, but only once the image changes.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "window"))
    {
      this->Window = atof(a[1]);
    }
    else if (!strcmp(a[0], "level"))
    {
      this->Level = atof(a[1]);
    }
    else if (!strcmp(a[0], "upperThreshold"))
    {
      this->UpperThreshold = atof(a[1]);
    }
    else if (!strcmp(a[0], "lowerThreshold"))
    {
      this->LowerThreshold = atof(a[1]);
    }
    else if (!strcmp(a[0], "autoWindowLevel"))
    {
      this->AutoWindowLevel = atoi(a[1]);
    }
    else if (!strcmp(a[0], "applyThreshold"))
    {
      this->ApplyThreshold = atoi(a[1]);
    }
    else if (!strcmp(a[0], "autoThreshold"))
    {
      this->AutoThreshold = atoi(a[1]);
    }
    else if (!strcmp(a[0], "windowMappingMethod"))
    {
      const int method = atoi(a[1]);
      if (method >= WindowMappingLinear && method < WindowMappingLast)
      {
        this->WindowMappingMethod = method;
      }
    }
    else if (!strcmp(a[0], "invertDisplayScalarRange"))
    {
      this->InvertDisplayScalarRange = atoi(a[1]) ? 1 : 0;
    }
    else if (!strcmp(a[0], "windowLevelPresets"))
    {
      this->WindowLevelPresets.clear();
      std::stringstream ss(a[1]);
      std::string item;
      while (std::getline(ss, item, ';'))
      {
        size_t bar = item.find('|');
        if (bar != std::string::npos)
        {
          this->AddWindowLevelPreset(atof(item.substr(0, bar).c_str()), atof(item.substr(bar + 1).c_str()));
        }
      }
    }
  }
  this->Modified();
  this->UpdateImageDataPipeline();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLScalarVolumeDisplayNode* node = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->AutoWindowLevel = node->AutoWindowLevel;
  this->AutoThreshold = node->AutoThreshold;
  this->Window = node->Window;
  this->Level = node->Level;
  this->ApplyThreshold = node->ApplyThreshold;
  this->LowerThreshold = node->LowerThreshold;
  this->UpperThreshold = node->UpperThreshold;
  this->WindowLevelPresets = node->WindowLevelPresets;
  this->WindowLevelLocked = node->WindowLevelLocked;
  this->WindowMappingMethod = node->WindowMappingMethod;
  this->InvertDisplayScalarRange = node->InvertDisplayScalarRange;
  this->UpdateImageDataPipeline();
  this->Modified();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::SetWindow(double window)
{
  this->SetWindowLevel(window, this->Level);
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::SetLevel(double level)
{
  this->SetWindowLevel(this->Window, level);
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::SetWindowLevel(double window, double level)
{
  if (!std::isfinite(window) || !std::isfinite(level))
  {
    return;
  }
  if (window == this->Window && level == this->Level)
  {
    return;
  }
  this->Window = window;
  this->Level = level;
  this->UpdateImageDataPipeline();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::SetWindowLevelMinMax(double minimum, double maximum)
{
  this->SetWindowLevel(maximum - minimum, 0.5 * (maximum + minimum));
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::SetAutoWindowLevel(int flag)
{
  if (flag == this->AutoWindowLevel)
  {
    return;
  }
  this->AutoWindowLevel = flag;
  if (flag)
  {
    this->AutoLevelsInputTime = 0;
    this->CalculateAutoLevels();
  }
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::SetApplyThreshold(int flag)
{
  if (flag == this->ApplyThreshold)
  {
    return;
  }
  this->ApplyThreshold = flag;
  this->UpdateImageDataPipeline();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::SetAutoThreshold(int flag)
{
  if (flag == this->AutoThreshold)
  {
    return;
  }
  this->AutoThreshold = flag;
  if (flag)
  {
    this->AutoLevelsInputTime = 0;
    this->CalculateAutoLevels();
  }
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::SetLowerThreshold(double value)
{
  this->SetThreshold(value, this->UpperThreshold);
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::SetUpperThreshold(double value)
{
  this->SetThreshold(this->LowerThreshold, value);
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::SetThreshold(double lower, double upper)
{
  if (lower == this->LowerThreshold && upper == this->UpperThreshold)
  {
    return;
  }
  this->LowerThreshold = lower;
  this->UpperThreshold = upper;
  this->UpdateImageDataPipeline();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::SetWindowMappingMethod(int method)
{
  if (method < WindowMappingLinear || method >= WindowMappingLast)
  {
    vtkErrorMacro("SetWindowMappingMethod: unknown method " << method);
    return;
  }
  if (method == this->WindowMappingMethod)
  {
    return;
  }
  this->WindowMappingMethod = method;
  this->Modified();
}

//----------------------------------------------------------------------------
double vtkKSDLScalarVolumeDisplayNode::MapWindowFraction(double t, int method)
{
  t = std::min(1.0, std::max(0.0, t));
  switch (method)
  {
    case WindowMappingLogarithmic: return std::log10(9.0 * t + 1.0);
    case WindowMappingInverseLogarithmic: return 1.0 - std::log10(9.0 * (1.0 - t) + 1.0);
    default: return t;
  }
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::SetInvertDisplayScalarRange(int invert)
{
  invert = invert ? 1 : 0;
  if (invert == this->InvertDisplayScalarRange)
  {
    return;
  }
  this->InvertDisplayScalarRange = invert;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::GetDisplayScalarRange(double range[2])
{
  range[0] = range[1] = 0.0;
  vtkImageData* image = this->GetScalarImageData();
  if (image && image->GetPointData()->GetScalars())
  {
    image->GetPointData()->GetScalars()->GetRange(range, 0);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::AddWindowLevelPreset(double window, double level)
{
  this->WindowLevelPresets.emplace_back(window, level);
  this->Modified();
}

//----------------------------------------------------------------------------
double vtkKSDLScalarVolumeDisplayNode::GetWindowPreset(int p)
{
  if (p < 0 || p >= this->GetNumberOfWindowLevelPresets())
  {
    vtkErrorMacro("GetWindowPreset: index " << p << " out of range");
    return 0.0;
  }
  return this->WindowLevelPresets[p].first;
}

//----------------------------------------------------------------------------
double vtkKSDLScalarVolumeDisplayNode::GetLevelPreset(int p)
{
  if (p < 0 || p >= this->GetNumberOfWindowLevelPresets())
  {
    vtkErrorMacro("GetLevelPreset: index " << p << " out of range");
    return 0.0;
  }
  return this->WindowLevelPresets[p].second;
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::SetWindowLevelFromPreset(int p)
{
  if (p < 0 || p >= this->GetNumberOfWindowLevelPresets())
  {
    vtkErrorMacro("SetWindowLevelFromPreset: index " << p << " out of range");
    return;
  }
  int wasModifying = this->StartModify();
  this->SetAutoWindowLevel(0);
  this->SetWindowLevel(this->WindowLevelPresets[p].first, this->WindowLevelPresets[p].second);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
bool vtkKSDLScalarVolumeDisplayNode::ComputeAutoWindowLevel(vtkImageData* image, double& window, double& level)
{
  vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
  if (!scalars || scalars->GetNumberOfTuples() == 0)
  {
    return false;
  }
  // Sample about 65 thousand voxels of the first component.
  const vtkIdType count = scalars->GetNumberOfTuples();
  const vtkIdType step = std::max<vtkIdType>(1, count / 65536);
  const int components = scalars->GetNumberOfComponents();
  double range[2] = { VTK_DOUBLE_MAX, VTK_DOUBLE_MIN };
  const int bins = 1000;
  std::vector<vtkIdType> histogram(bins, 0);
  vtkIdType sampledCount = 0;
  double scale = 1.0;
  bool flat = false;
  switch (scalars->GetDataType())
  {
    vtkTemplateMacro(sampledCount = SampleHistogram(static_cast<const VTK_TT*>(scalars->GetVoidPointer(0)), count,
                       components, step, range, histogram, scale, flat));
    default: return false;
  }
  if (sampledCount == 0)
  {
    return false;
  }
  if (flat)
  {
    window = 1.0;
    level = range[0];
    return true;
  }
  const vtkIdType sampled = sampledCount;
  vtkIdType lowCount = static_cast<vtkIdType>(0.001 * sampled);
  vtkIdType highCount = static_cast<vtkIdType>(0.999 * sampled);
  vtkIdType cumulative = 0;
  int low = 0;
  int high = bins - 1;
  bool lowFound = false;
  for (int b = 0; b < bins; ++b)
  {
    cumulative += histogram[b];
    if (!lowFound && cumulative > lowCount)
    {
      low = b;
      lowFound = true;
    }
    if (cumulative >= highCount)
    {
      high = b;
      break;
    }
  }
  double minimum = range[0] + low / scale;
  double maximum = std::min(range[0] + (high + 1) / scale, range[1]);
  if (maximum <= minimum)
  {
    minimum = range[0];
    maximum = range[1];
  }
  window = maximum - minimum;
  level = 0.5 * (maximum + minimum);
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::CalculateAutoLevels()
{
  if (!this->AutoWindowLevel && !this->AutoThreshold)
  {
    return;
  }
  vtkImageData* image = this->GetScalarImageData();
  if (!image)
  {
    return;
  }
  vtkMTimeType inputTime = image->GetMTime();
  if (inputTime == this->AutoLevelsInputTime)
  {
    return;
  }
  this->AutoLevelsInputTime = inputTime;
  int wasModifying = this->StartModify();
  if (this->AutoWindowLevel && !this->WindowLevelLocked)
  {
    double window = this->Window;
    double level = this->Level;
    auto cached = std::find_if(this->AutoWindowLevelCache.begin(), this->AutoWindowLevelCache.end(),
      [image, inputTime](
        const AutoWindowLevelEntry& entry) { return entry.Image == image && entry.ImageTime == inputTime; });
    if (cached != this->AutoWindowLevelCache.end())
    {
      this->SetWindowLevel(cached->Window, cached->Level);
    }
    else if (ComputeAutoWindowLevel(image, window, level))
    {
      const size_t capacity = 1024;
      AutoWindowLevelEntry entry;
      entry.Image = image;
      entry.ImageTime = inputTime;
      entry.Window = window;
      entry.Level = level;
      if (this->AutoWindowLevelCache.size() < capacity)
      {
        this->AutoWindowLevelCache.push_back(entry);
      }
      else
      {
        this->AutoWindowLevelCache[this->AutoWindowLevelCacheNext] = entry;
        this->AutoWindowLevelCacheNext = (this->AutoWindowLevelCacheNext + 1) % capacity;
      }
      this->SetWindowLevel(window, level);
    }
  }
  if (this->AutoThreshold)
  {
    double range[2];
    this->GetDisplayScalarRange(range);
    this->SetThreshold(range[0], range[1]);
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::SetInputImageDataConnection(vtkAlgorithmOutput* connection)
{
  this->AutoLevelsInputTime = 0;
  this->Superclass::SetInputImageDataConnection(connection);
  this->CalculateAutoLevels();
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::SetInputToImageDataPipeline(vtkAlgorithmOutput* connection)
{
  if (this->ExtractFirstComponent)
  {
    this->ExtractFirstComponent->SetInputConnection(connection);
  }
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLScalarVolumeDisplayNode::GetScalarStagePort()
{
  vtkAlgorithmOutput* input = this->GetInputImageDataConnection();
  if (input && (!this->ExtractFirstComponent || (this->ExtractFirstComponent->GetNumberOfInputConnections(0) == 1 &&
                                                  this->ExtractFirstComponent->GetInputConnection(0, 0) == input)))
  {
    vtkImageData* image = this->GetInputImageData();
    if (image && image->GetPointData()->GetScalars() &&
        image->GetPointData()->GetScalars()->GetNumberOfComponents() == 1)
    {
      return input;
    }
  }
  return this->GetFirstComponentStage()->GetOutputPort();
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLScalarVolumeDisplayNode::GetScalarImageDataConnection()
{
  return this->GetInputImageDataConnection() && this->IsInputDisplayable() ? this->GetScalarStagePort() : nullptr;
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLScalarVolumeDisplayNode::GetOutputImageDataConnection()
{
  if (!this->GetInputImageDataConnection() || !this->IsInputDisplayable())
  {
    return nullptr;
  }
  this->BuildOutputStages();
  return this->ApplyThreshold ? this->AppendComponents->GetOutputPort() : this->MapToWindowLevelColors->GetOutputPort();
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::UpdateImageDataPipeline()
{
  if (!this->MapToWindowLevelColors)
  {
    return;
  }
  vtkAlgorithmOutput* scalarPort = this->GetScalarStagePort();
  if (this->MapToWindowLevelColors->GetInputConnection(0, 0) != scalarPort)
  {
    this->MapToWindowLevelColors->SetInputConnection(scalarPort);
    this->Threshold->SetInputConnection(scalarPort);
  }
  vtkScalarsToColors* lookup = this->GetColorLookup();
  this->MapToWindowLevelColors->SetLookupTable(lookup ? lookup : this->GreyLookup.GetPointer());
  this->MapToWindowLevelColors->SetWindow(this->Window);
  this->MapToWindowLevelColors->SetLevel(this->Level);
  // The input's voxels (or their first component) keep its type: integer
  // voxels pass exactly within the range. Values a subclass derives (a
  // magnitude, an invariant) are compared as they are.
  vtkImageData* input = this->GetInputImageData();
  const bool ownVoxels =
    input && (scalarPort == this->GetInputImageDataConnection() ||
               (this->ExtractFirstComponent && scalarPort == this->ExtractFirstComponent->GetOutputPort()));
  double range[2];
  GetVoxelThresholdRange(ownVoxels ? input->GetScalarType() : VTK_DOUBLE, this->LowerThreshold, this->UpperThreshold,
    range);
  this->Threshold->ThresholdBetween(range[0], range[1]);
}

//----------------------------------------------------------------------------
void vtkKSDLScalarVolumeDisplayNode::GetVoxelThresholdRange(int scalarType, double lower, double upper, double range[2])
{
  range[0] = lower;
  range[1] = upper;
  if (scalarType == VTK_FLOAT || scalarType == VTK_DOUBLE)
  {
    return;
  }
  const double typeMin = vtkDataArray::GetDataTypeMin(scalarType);
  const double typeMax = vtkDataArray::GetDataTypeMax(scalarType);
  if (std::isnan(lower) || std::isnan(upper))
  {
    range[0] = 1.0;
    range[1] = 0.0;
    return;
  }
  const double low = std::max(std::ceil(lower), typeMin);
  const double high = std::min(std::floor(upper), typeMax);
  if (low > high)
  {
    // No voxel value lies in the range (the filter would clamp the bounds
    // to the type's and let its extreme pass).
    range[0] = 1.0;
    range[1] = 0.0;
    return;
  }
  range[0] = low;
  range[1] = high;
}
