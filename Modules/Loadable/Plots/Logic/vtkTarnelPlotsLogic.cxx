/*
 * Shows plot charts in the views of the scene and copies plot series. Showing a chart goes from
 * the layout to the selection node and then to the plot views, so that a view exists before the
 * chart is assigned. Everything is read from and written to scene nodes; the class has no fields.
 * Both operations report an error and change nothing when no scene is set.
 */
#include "vtkTarnelPlotsLogic.h"

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLPlotChartNode.h>
#include <vtkKSDLPlotSeriesNode.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>

#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <string>
#include <vector>

vtkStandardNewMacro(vtkTarnelPlotsLogic);

//----------------------------------------------------------------------------
vtkTarnelPlotsLogic::vtkTarnelPlotsLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelPlotsLogic::~vtkTarnelPlotsLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelPlotsLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
int vtkTarnelPlotsLogic::GetLayoutWithPlot(int layout)
{
  switch (layout)
  {
    case vtkKSDLLayoutNode::LayoutConventionalPlotView:
    case vtkKSDLLayoutNode::LayoutFourUpPlotView:
    case vtkKSDLLayoutNode::LayoutFourUpPlotTableView:
    case vtkKSDLLayoutNode::LayoutOneUpPlotView:
    case vtkKSDLLayoutNode::LayoutThreeOverThreePlotView: return layout;
    default: return vtkKSDLLayoutNode::LayoutConventionalPlotView;
  }
}

//----------------------------------------------------------------------------
void vtkTarnelPlotsLogic::ShowChartInLayout(vtkKSDLPlotChartNode* chart)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    vtkErrorMacro("ShowChartInLayout: no scene");
    return;
  }
  // Only a real chart may switch the layout; clearing the chart leaves the arrangement as it is.
  if (chart)
  {
    if (vtkKSDLLayoutNode* layout = vtkKSDLLayoutNode::SafeDownCast(scene->GetFirstNodeByClass("vtkKSDLLayoutNode")))
    {
      // A four-up layout without a plot becomes the conventional plot layout, while the one-up
      // plot layout maps to itself.
      layout->SetViewArrangement(GetLayoutWithPlot(layout->GetViewArrangement()));
    }
  }
  const char* chartID = chart ? chart->GetID() : nullptr;
  vtkKSDLApplicationLogic* appLogic = this->GetKSDLApplicationLogic();
  vtkKSDLSelectionNode* selection = appLogic ? appLogic->GetSelectionNode() : nullptr;
  // Without an application logic the selection node is looked up by its singleton ID; if that
  // fails too, only the views are updated.
  if (!selection)
  {
    selection = vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  }
  if (selection)
  {
    selection->SetActivePlotChartID(chartID);
  }
  // The views that follow the active chart show it (also without an
  // application logic, as in a scene of its own).
  std::vector<vtkKSDLNode*> views;
  scene->GetNodesByClass("vtkKSDLPlotViewNode", views);
  for (vtkKSDLNode* node : views)
  {
    vtkKSDLPlotViewNode* view = vtkKSDLPlotViewNode::SafeDownCast(node);
    // Views with propagation switched off keep the chart they have.
    if (view && view->GetDoPropagatePlotChartSelection())
    {
      view->SetPlotChartNodeID(chartID);
    }
  }
}

//----------------------------------------------------------------------------
vtkKSDLPlotSeriesNode* vtkTarnelPlotsLogic::CloneSeries(vtkKSDLPlotSeriesNode* series, const char* name)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene || !series)
  {
    vtkErrorMacro("CloneSeries: " << (scene ? "no series to copy" : "no scene"));
    return nullptr;
  }
  vtkSmartPointer<vtkKSDLPlotSeriesNode> copy = vtkSmartPointer<vtkKSDLPlotSeriesNode>::New();
  copy->CopyContent(series, true);
  // "Pressure" becomes "Pressure Copy", and a series without a name becomes " Copy". A null and an
  // empty name argument are treated alike.
  std::string copyName =
    name && *name ? std::string(name) : std::string(series->GetName() ? series->GetName() : "") + " Copy";
  copy->SetName(scene->GetUniqueNameByString(copyName.c_str()).c_str());
  if (!scene->AddNode(copy))
  {
    vtkErrorMacro("CloneSeries: the scene refused the copy");
    return nullptr;
  }
  // The copy refers to the same table as the original, so the data itself is not duplicated and a
  // change in the table reaches both series.
  if (series->GetTableNodeID())
  {
    copy->SetAndObserveTableNodeID(series->GetTableNodeID());
  }
  copy->SetUniqueColor();
  // The raw pointer outlives the smart pointer because the scene holds its own reference since
  // AddNode().
  return copy;
}
