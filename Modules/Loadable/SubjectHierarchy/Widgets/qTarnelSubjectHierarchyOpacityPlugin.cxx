/*
 * Offers one menu action with a slider and carries its value to the display node of an item.
 * Showing the menu reads the opacity into the slider with signals blocked; moving the slider calls
 * setOpacityForCurrentItem(), which writes it back. Both directions find the display node through
 * the displayable data node or, failing that, through the folder plug-in. The write goes to the
 * handler's current item, so the menu has to be shown for that same item.
 */
#include "qTarnelSubjectHierarchyOpacityPlugin.h"

#include "qTarnelSubjectHierarchyFolderPlugin.h"
#include "qTarnelSubjectHierarchyPluginHandler.h"

#include <ctkDoubleSlider.h>

#include <QAction>
#include <QDebug>
#include <QCoreApplication>
#include <QMenu>
#include <QWidgetAction>

#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyOpacityPluginPrivate
{
public:
  QAction* OpacityAction = nullptr;
  // Created without a parent, and the action only refers to it, so the destructor below has to
  // delete it. The slider and its widget action are children of the menu and go with it.
  QMenu* OpacityMenu = nullptr;
  ctkDoubleSlider* OpacitySlider = nullptr;

  // The plug-in handler may be torn down at exit, after the application:
  // a menu holding a widget cannot be deleted then (its widget asks the
  // application for its palette), and the process ends anyway.
  ~qTarnelSubjectHierarchyOpacityPluginPrivate()
  {
    if (QCoreApplication::instance())
    {
      delete this->OpacityMenu;
    }
  }

  static qTarnelSubjectHierarchyFolderPlugin* folderPlugin()
  {
    // Null when no plug-in of that name is registered or it is of another type. The menu entry is
    // then hidden for items without a displayable node, and the slot reports that it found no
    // display node.
    return qobject_cast<qTarnelSubjectHierarchyFolderPlugin*>(
      qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Folder"));
  }
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyOpacityPlugin::qTarnelSubjectHierarchyOpacityPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyOpacityPluginPrivate)
{
  Q_D(qTarnelSubjectHierarchyOpacityPlugin);
  this->m_Name = QStringLiteral("Opacity");

  d->OpacityMenu = new QMenu(tr("Opacity"));
  d->OpacitySlider = new ctkDoubleSlider(Qt::Horizontal, d->OpacityMenu);
  d->OpacitySlider->setRange(0.0, 1.0);
  d->OpacitySlider->setSingleStep(0.1);
  // Connected after the range is set, so that setting up the slider cannot reach the slot, which
  // would look for a current item.
  connect(d->OpacitySlider, &ctkDoubleSlider::valueChanged, this,
    &qTarnelSubjectHierarchyOpacityPlugin::setOpacityForCurrentItem);
  QWidgetAction* sliderAction = new QWidgetAction(d->OpacityMenu);
  sliderAction->setDefaultWidget(d->OpacitySlider);
  d->OpacityMenu->addAction(sliderAction);

  d->OpacityAction = new QAction(tr("Opacity"), this);
  d->OpacityAction->setToolTip(tr("Set item opacity in the sub-menu"));
  d->OpacityAction->setMenu(d->OpacityMenu);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyOpacityPlugin::~qTarnelSubjectHierarchyOpacityPlugin() = default;

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyOpacityPlugin::visibilityContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyOpacityPlugin);
  return QList<QAction*>() << d->OpacityAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyOpacityPlugin::showVisibilityContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyOpacityPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  // The scene item and the invalid item leave before the action or the slider is touched.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID || itemID == shNode->GetSceneItemID())
  {
    return;
  }
  vtkKSDLNode* dataNode = shNode->GetItemDataNode(itemID);
  vtkKSDLDisplayNode* displayNode = nullptr;
  bool folderWithoutDisplayNode = false;
  // A displayable node never falls through to the folder branch. For a scalar volume displayNode
  // therefore stays null, and the action is hidden further down.
  if (vtkKSDLDisplayableNode* displayableNode = vtkKSDLDisplayableNode::SafeDownCast(dataNode))
  {
    // The opacity of volumes is set elsewhere (window, level and layers).
    if (!vtkKSDLScalarVolumeNode::SafeDownCast(displayableNode))
    {
      displayNode = displayableNode->GetDisplayNode();
    }
  }
  else if (qTarnelSubjectHierarchyFolderPlugin* folderPlugin = d->folderPlugin())
  {
    displayNode = folderPlugin->displayNodeForItem(itemID);
    // A folder that has no data node yet still gets the slider. Its display node is not created
    // here, so merely opening the menu leaves the scene unchanged.
    if (!dataNode && !displayNode && folderPlugin->canOwnSubjectHierarchyItem(itemID) > 0.0)
    {
      folderWithoutDisplayNode = true;
    }
  }
  if (!displayNode && !folderWithoutDisplayNode)
  {
    d->OpacityAction->setVisible(false);
    return;
  }
  // Without the block, setValue() would emit valueChanged and run the slot: opening the menu would
  // write an opacity and could create a folder display node. The former state is put back instead
  // of plain false, so a block set by someone else survives.
  const bool wasBlocked = d->OpacitySlider->blockSignals(true);
  // A display node with opacity 0.4 puts the slider at 0.4; a folder without one shows 1.0, fully
  // opaque.
  d->OpacitySlider->setValue(displayNode ? displayNode->GetOpacity() : 1.0);
  d->OpacitySlider->blockSignals(wasBlocked);
  d->OpacityAction->setVisible(true);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyOpacityPlugin::setOpacityForCurrentItem(double opacity)
{
  Q_D(qTarnelSubjectHierarchyOpacityPlugin);
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  vtkKSDLSubjectHierarchyNode* shNode = handler->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  // The signal carries only the value, so the item has to come from the handler.
  const vtkIdType itemID = handler->currentItem();
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid current subject hierarchy item!", Q_FUNC_INFO);
    return;
  }
  vtkKSDLNode* dataNode = shNode->GetItemDataNode(itemID);
  vtkKSDLDisplayNode* displayNode = nullptr;
  if (vtkKSDLDisplayableNode* displayableNode = vtkKSDLDisplayableNode::SafeDownCast(dataNode))
  {
    displayNode = displayableNode->GetDisplayNode();
  }
  else if (qTarnelSubjectHierarchyFolderPlugin* folderPlugin = d->folderPlugin())
  {
    displayNode = folderPlugin->displayNodeForItem(itemID);
    if (!dataNode && !displayNode && folderPlugin->canOwnSubjectHierarchyItem(itemID) > 0.0)
    {
      // The first move of the slider creates the folder's display node; later moves find it
      // through displayNodeForItem(). Folders whose slider is never moved get none from this
      // plug-in.
      displayNode = folderPlugin->createDisplayNodeForItem(itemID);
    }
  }
  if (!displayNode)
  {
    qCritical("%s: Unable to find display node for subject hierarchy item %s", Q_FUNC_INFO,
      shNode->GetItemName(itemID).c_str());
    return;
  }
  // Values from the slider lie between 0.0 and 1.0 by its range; other callers of this slot have
  // to keep to that themselves, as the value is passed on unchanged.
  displayNode->SetOpacity(opacity);
}
