/*
 * Lets the user show or hide the colour legend of a subject hierarchy item, through a checkable
 * menu action or through calls that name a view. The menu path accepts a displayable node drawn
 * with a colour node, while the view calls accept scalar volumes only and log an error for other
 * items. Both get their legends from vtkTarnelColorLogic, which makes one on the first request to
 * show it. The state lives in the legend display node, and the action's check mark is refreshed
 * from it when the menu is prepared for an item.
 */
#include "qTarnelSubjectHierarchyColorLegendPlugin.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkTarnelColorLogic.h>

#include <vtkKSDLColorLegendDisplayNode.h>
#include <vtkKSDLColorNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLViewNode.h>

#include <QAction>
#include <QDebug>

namespace
{
/// The displayable node of the item when it is drawn with a colour node.
vtkKSDLDisplayableNode* colorDisplayableNode(vtkIdType itemID)
{
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  vtkKSDLDisplayableNode* node =
    shNode ? vtkKSDLDisplayableNode::SafeDownCast(shNode->GetItemDataNode(itemID)) : nullptr;
  if (!node)
  {
    return nullptr;
  }
  for (int i = 0; i < node->GetNumberOfDisplayNodes(); ++i)
  {
    vtkKSDLDisplayNode* display = node->GetNthDisplayNode(i);
    // Legends are skipped because they sit in the same list of display nodes: a colour node on the
    // legend alone does not make the item one that is drawn with colours.
    if (display && !vtkKSDLColorLegendDisplayNode::SafeDownCast(display) &&
        vtkKSDLColorNode::SafeDownCast(display->GetColorNode()))
    {
      return node;
    }
  }
  return nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyColorLegendPluginPrivate
{
public:
  QAction* ShowColorLegendAction = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyColorLegendPlugin::qTarnelSubjectHierarchyColorLegendPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyColorLegendPluginPrivate)
{
  Q_D(qTarnelSubjectHierarchyColorLegendPlugin);
  this->m_Name = QStringLiteral("ColorLegend");
  // The plugin is the action's parent and deletes it; the private class only keeps a plain
  // pointer.
  d->ShowColorLegendAction = new QAction(tr("Show color legend"), this);
  d->ShowColorLegendAction->setObjectName("ShowColorLegendAction");
  d->ShowColorLegendAction->setCheckable(true);
  setActionPosition(d->ShowColorLegendAction, SectionDefault, 10);
  // The toggled signal also fires when code changes the check mark, not just on a click, so code
  // that only refreshes the mark has to block signals.
  connect(d->ShowColorLegendAction, &QAction::toggled, this,
    &qTarnelSubjectHierarchyColorLegendPlugin::toggleVisibilityForCurrentItem);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyColorLegendPlugin::~qTarnelSubjectHierarchyColorLegendPlugin() = default;

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyColorLegendPlugin::visibilityContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyColorLegendPlugin);
  return QList<QAction*>() << d->ShowColorLegendAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyColorLegendPlugin::showVisibilityContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyColorLegendPlugin);
  vtkKSDLDisplayableNode* node = colorDisplayableNode(itemID);
  // Without a subject hierarchy node, a displayable node or a colour node, the lookup gives null
  // and the action is hidden.
  d->ShowColorLegendAction->setVisible(node != nullptr);
  if (!node)
  {
    return;
  }
  vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::GetColorLegendDisplayNode(node);
  // Refreshing the mark must not count as a click. Unblocked, moving from an item with a hidden
  // legend to one with a visible legend would emit toggled and run toggleVisibilityForCurrentItem.
  // The earlier blocking state is put back afterwards rather than simply cleared.
  const bool blocked = d->ShowColorLegendAction->blockSignals(true);
  d->ShowColorLegendAction->setChecked(legend && legend->GetVisibility());
  d->ShowColorLegendAction->blockSignals(blocked);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyColorLegendPlugin::toggleVisibilityForCurrentItem(bool on)
{
  // The signal carries only the new check state, so the item comes from the plugin handler.
  vtkKSDLDisplayableNode* node = colorDisplayableNode(qTarnelSubjectHierarchyPluginHandler::instance()->currentItem());
  if (!node)
  {
    return;
  }
  vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::GetColorLegendDisplayNode(node);
  // A legend is made only when switching on; switching off an item that has none changes nothing.
  if (!legend && on)
  {
    legend = vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(node);
  }
  // Still null when there was nothing to hide or when the logic could not make a legend.
  if (legend)
  {
    legend->SetVisibility(on);
    legend->SetShowMode(on ? vtkKSDLDisplayNode::ShowDefault : vtkKSDLDisplayNode::ShowIgnore);
  }
}

//-----------------------------------------------------------------------------
namespace
{
/// The colour legend of the scalar volume of the item, made when missing
/// unless \a create is false; \a wasVisible tells whether it was shown.
/// False (logged after \a function) when the item is not a scalar volume or
/// a legend cannot be made.
bool volumeLegend(vtkIdType itemID, bool create, const char* function, vtkKSDLColorLegendDisplayNode*& legend,
  bool& wasVisible)
{
  // Both outputs are reset first, so a failed call leaves null and false instead of the caller's
  // old values.
  legend = nullptr;
  wasVisible = false;
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", function);
    return false;
  }
  vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!volume)
  {
    // The width of vtkIdType depends on how VTK was built, so the cast makes it match %lld.
    qCritical("%s: Failed to find scalar volume node associated to subject hierarchy item %lld", function,
      static_cast<long long>(itemID));
    return false;
  }
  legend = vtkTarnelColorLogic::GetColorLegendDisplayNode(volume);
  if (legend)
  {
    wasVisible = legend->GetVisibility();
    return true;
  }
  if (!create)
  {
    // Success with a null legend: callers that pass create as false must check the pointer as well
    // as the result.
    return true;
  }
  // A legend made here leaves wasVisible false whatever its own visibility is, so callers treat it
  // as one that was not shown before.
  legend = vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(volume);
  if (!legend)
  {
    qCritical("%s: Failed to create color display node for scalar volume node %s", function,
      volume->GetName() ? volume->GetName() : "");
    return false;
  }
  return true;
}

// Shared body of the 3D view and slice variants. The show flag doubles as the create flag of
// volumeLegend, so hiding never makes a legend. False means that the item or its legend could not
// be had.
bool showLegendInView(bool show, vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode, const char* function)
{
  vtkKSDLColorLegendDisplayNode* legend = nullptr;
  bool wasVisible = false;
  if (!volumeLegend(itemID, show, function, legend, wasVisible))
  {
    return false;
  }
  if (!legend)
  {
    // Hiding a legend that does not exist.
    return true;
  }
  // The value returned here has to go back to EndModify, so no branch in between may return early.
  const int wasModifying = legend->StartModify();
  if (viewNode)
  {
    if (show)
    {
      // A legend that was not shown starts with an empty view list, which also drops the views a
      // new legend copied from the primary display node. Hidden with views A and B listed, then
      // shown in C, it lists only C; already visible in A, it lists A and C.
      if (!wasVisible)
      {
        legend->SetVisibility(true);
        legend->RemoveAllViewNodeIDs();
      }
      legend->AddViewNodeID(viewNode->GetID());
    }
    else
    {
      legend->SetVisibility(false);
    }
  }
  else
  {
    legend->RemoveAllViewNodeIDs();
    legend->SetVisibility(show);
  }
  legend->EndModify(wasModifying);
  return true;
}
} // namespace

bool qTarnelSubjectHierarchyColorLegendPlugin::showColorLegendInView(bool show, vtkIdType itemID,
  vtkKSDLViewNode* viewNode)
{
  // Q_FUNC_INFO is expanded here, so errors logged by the helpers carry the name of this public
  // method.
  return showLegendInView(show, itemID, viewNode, Q_FUNC_INFO);
}

bool qTarnelSubjectHierarchyColorLegendPlugin::showColorLegendInSlice(bool show, vtkIdType itemID,
  vtkKSDLSliceNode* sliceNode)
{
  return showLegendInView(show, itemID, sliceNode, Q_FUNC_INFO);
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyColorLegendPlugin::showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode,
  vtkIdList* allItemsToShow)
{
  Q_UNUSED(allItemsToShow);
  vtkKSDLColorLegendDisplayNode* legend = nullptr;
  bool wasVisible = false;
  // This call only ever shows, so a missing legend is always made and the pointer is valid after
  // success.
  if (!volumeLegend(itemID, true, Q_FUNC_INFO, legend, wasVisible))
  {
    return false;
  }
  const int wasModifying = legend->StartModify();
  if (viewNode)
  {
    // The views it is shown in already are kept.
    if (!wasVisible)
    {
      legend->SetVisibility(true);
    }
    legend->AddViewNodeID(viewNode->GetID());
  }
  else
  {
    legend->RemoveAllViewNodeIDs();
    legend->SetVisibility(true);
  }
  legend->EndModify(wasModifying);
  return true;
}
