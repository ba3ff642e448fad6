/*
 * Turns one resampling request into a run of a command-line tool. Resample finds the tool's logic
 * through the application logic, fills a parameter node, waits for the run and returns its final
 * status as a bool. The application logic therefore has to be set on the object before Resample is
 * called. Each failure is reported through vtkErrorMacro and returns false, and nothing is kept
 * between calls.
 */
#include "vtkKSDLScalarVectorDWIVolumeResampler.h"

#include <vtkTarnelCLIModuleLogic.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLCommandLineModuleNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKSDLScalarVectorDWIVolumeResampler);

namespace
{
const char* ToolName = "ResampleScalarVectorDWIVolume";
}

//----------------------------------------------------------------------------
vtkKSDLScalarVectorDWIVolumeResampler::vtkKSDLScalarVectorDWIVolumeResampler() = default;

//----------------------------------------------------------------------------
vtkKSDLScalarVectorDWIVolumeResampler::~vtkKSDLScalarVectorDWIVolumeResampler() = default;

//----------------------------------------------------------------------------
void vtkKSDLScalarVectorDWIVolumeResampler::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
bool vtkKSDLScalarVectorDWIVolumeResampler::Resample(vtkKSDLVolumeNode* inputVolume, vtkKSDLVolumeNode* outputVolume,
  vtkKSDLTransformNode* resamplingTransform, vtkKSDLVolumeNode* referenceVolume, int interpolationType,
  const ResamplingParameters& resamplingParameter)
{
  vtkKSDLApplicationLogic* appLogic = this->GetKSDLApplicationLogic();
  if (!appLogic)
  {
    vtkErrorMacro("Resample: KSDL application logic is not available");
    return false;
  }
  // The cast also yields null when no module is registered under the tool's name, so one check
  // covers both a missing module and one of another kind.
  vtkTarnelCLIModuleLogic* cliLogic = vtkTarnelCLIModuleLogic::SafeDownCast(appLogic->GetModuleLogic(ToolName));
  if (!cliLogic)
  {
    vtkErrorMacro("Resample: ResampleScalarVectorDWIVolume module logic is not available");
    return false;
  }
  vtkKSDLCommandLineModuleNode* node = cliLogic->CreateNodeInScene();
  if (!node)
  {
    vtkErrorMacro("Resample: Failed to create ResampleScalarVectorDWIVolume node");
    return false;
  }
  // The run's node never stays in the scene.
  struct RemoveNode
  {
    vtkTarnelCLIModuleLogic* Logic;
    vtkKSDLCommandLineModuleNode* Node;
    // Runs on every return below, including the early ones for a missing volume, which is why the
    // guard is set up as soon as the node exists.
    ~RemoveNode()
    {
      if (this->Logic->GetKSDLScene())
      {
        this->Logic->GetKSDLScene()->RemoveNode(this->Node);
      }
    }
  } remove{ cliLogic, node };

  if (!inputVolume)
  {
    vtkErrorMacro("Resample: Input volume node is not set");
    return false;
  }
  node->SetParameterAsString("inputVolume", inputVolume->GetID());
  // The tool's rotation point is a point list in the scene; the transforms
  // given here need none.
  node->SetParameterAsString("rotationPoint", "");
  if (!outputVolume)
  {
    vtkErrorMacro("Resample: Output volume node is not set");
    return false;
  }
  node->SetParameterAsString("outputVolume", outputVolume->GetID());
  // The transform and the reference volume are optional: when null, their parameters stay as the
  // new node has them.
  if (resamplingTransform)
  {
    node->SetParameterAsString("transformationFile", resamplingTransform->GetID());
  }
  if (referenceVolume)
  {
    node->SetParameterAsString("referenceVolume", referenceVolume->GetID());
  }
  const char* interpolations[] = { "nn", "linear", "ws", "bs" };
  // The table is read at interpolationType - 1, so the enum values must run without gaps from 1 in
  // the table's order. A value outside the range leaves the parameter untouched rather than
  // failing.
  if (interpolationType >= InterpolationTypeNearestNeighbor && interpolationType <= InterpolationTypeBSpline)
  {
    node->SetParameterAsString("interpolationType", interpolations[interpolationType - 1]);
  }
  // Extra parameters are refused before the tool starts, so a caller is not given a result that
  // silently ignored them.
  if (!resamplingParameter.empty())
  {
    vtkErrorMacro("Resample: resamplingParameter is not currently supported");
    return false;
  }
  cliLogic->ApplyAndWait(node, false);
  // Any status other than Completed counts as failure.
  if (node->GetStatus() != vtkKSDLCommandLineModuleNode::Completed)
  {
    vtkErrorMacro("Resample: " << node->GetErrorText());
    return false;
  }
  return true;
}
