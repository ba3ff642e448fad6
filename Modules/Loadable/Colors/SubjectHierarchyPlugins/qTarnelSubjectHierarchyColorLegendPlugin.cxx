#include "qTarnelSubjectHierarchyColorLegendPlugin.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkTarnelColorLogic.h>

#include <vtkKSDLColorLegendDisplayNode.h>
#include <vtkKSDLColorNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <QAction>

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
  d->ShowColorLegendAction = new QAction(tr("Show color legend"), this);
  d->ShowColorLegendAction->setObjectName("ShowColorLegendAction");
  d->ShowColorLegendAction->setToolTip(tr("Show color legend in 2D and 3D views"));
  d->ShowColorLegendAction->setCheckable(true);
  setActionPosition(d->ShowColorLegendAction, SectionDefault, 10);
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
  d->ShowColorLegendAction->setVisible(node != nullptr);
  if (!node)
  {
    return;
  }
  vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::GetColorLegendDisplayNode(node);
  const bool blocked = d->ShowColorLegendAction->blockSignals(true);
  d->ShowColorLegendAction->setChecked(legend && legend->GetVisibility());
  d->ShowColorLegendAction->blockSignals(blocked);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyColorLegendPlugin::toggleVisibilityForCurrentItem(bool on)
{
  vtkKSDLDisplayableNode* node = colorDisplayableNode(qTarnelSubjectHierarchyPluginHandler::instance()->currentItem());
  if (!node)
  {
    return;
  }
  vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::GetColorLegendDisplayNode(node);
  if (!legend && on)
  {
    legend = vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(node);
  }
  if (legend)
  {
    legend->SetVisibility(on);
  }
}
