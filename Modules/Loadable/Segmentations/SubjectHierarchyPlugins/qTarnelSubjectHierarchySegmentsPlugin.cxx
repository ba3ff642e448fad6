/*
 * Serves the tree items that stand for single segments, reading and writing the segment or the
 * display node of its segmentation rather than state of its own. An item counts as a segment when
 * it carries a non-empty segment ID attribute, and that ID is the key passed on to the
 * segmentation and display node. Methods given an item ID resolve tree, segmentation and display
 * node in turn and stop at the first one missing. The menu slots receive no item: they act on the
 * plug-in handler's current item, which must therefore be set before an action fires. One opacity
 * slider is shared by the segment items, so it is loaded from the display node whenever the
 * visibility menu is prepared.
 */
#include "qTarnelSubjectHierarchySegmentsPlugin.h"

#include "qTarnelSubjectHierarchySegmentationsPlugin.h"

#include <qTarnelSubjectHierarchyDefaultPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>
#include <qKSDLSliceWidget.h>

#include <vtkTarnelSegmentationsModuleLogic.h>
#include <vtkTarnelTerminologiesModuleLogic.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <vtkNew.h>

#include <ctkDoubleSlider.h>

#include <QAction>
#include <QDebug>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

namespace
{
// Gives the free functions below access to the tree, since they cannot call the plug-in's own
// subjectHierarchyNode(). The result can be null; currentSegmentationNode() tests it on behalf of
// its callers.
vtkKSDLSubjectHierarchyNode* shNode()
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
}

// Name of the attribute that links a tree item to its segment. Its presence marks the item as a
// segment, and its value is the ID used for visibility, opacity, cloning and moving.
const char* segmentIDAttribute()
{
  return qTarnelSubjectHierarchySegmentationsPlugin::segmentIDAttributeName();
}

// A null node and a node without a name both give an empty string, so the result can go straight
// into a message.
QString nodeName(vtkKSDLNode* node)
{
  return QString::fromUtf8(node && node->GetName() ? node->GetName() : "");
}

// Accepts a null tree because editProperties() reports a failed lookup through it even when the
// tree itself was the missing part.
QString itemName(vtkKSDLSubjectHierarchyNode* tree, vtkIdType itemID)
{
  return tree ? QString::fromStdString(tree->GetItemName(itemID)) : QString();
}

// Both flags must hold: a batch process that is not an import does not count. Methods that read an
// item for display return early on this, before the lookups that would log an error for a segment
// that cannot be found.
bool sceneImporting(vtkKSDLScene* scene)
{
  return scene && scene->IsBatchProcessing() && scene->IsImporting();
}

// Null has two causes that callers do not tell apart: no segmentation node, or a display node that
// is absent or of another type.
vtkKSDLSegmentationDisplayNode* displayNodeOf(vtkKSDLSegmentationNode* node)
{
  return node ? vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode()) : nullptr;
}

// Finds the sibling plug-in by name on each call instead of keeping a pointer. The cast gives null
// when no plug-in of that class is found under the name, so callers test the result before
// delegating to it.
qTarnelSubjectHierarchySegmentationsPlugin* segmentationsPlugin()
{
  return qobject_cast<qTarnelSubjectHierarchySegmentationsPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segmentations"));
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchySegmentsPluginPrivate
{
public:
  // The plug-in handler may be torn down at exit, after the application:
  // a menu holding a widget cannot be deleted then (its widget asks the
  // application for its palette), and the process ends anyway.
  ~qTarnelSubjectHierarchySegmentsPluginPrivate()
  {
    if (QCoreApplication::instance())
    {
      // The slider and its widget action are children of the menu and go with it. Deleting a null
      // pointer would do nothing, so no separate test is needed.
      delete this->OpacityMenu;
    }
  }

  // Held as a member so that icon() hands out copies of one icon instead of building it from the
  // resource path for each item.
  QIcon SegmentIcon = QIcon(":Icons/Segment.png");
  // The actions are created with the plug-in as parent, so Qt deletes them and these pointers are
  // not owning. The menu further down is the exception.
  QAction* ShowOnlyCurrentSegmentAction = nullptr;
  QAction* ShowAllSegmentsAction = nullptr;
  QAction* JumpSlicesAction = nullptr;
  QAction* CloneSegmentAction = nullptr;
  QAction* OpacityAction = nullptr;
  /// Parentless: owned here.
  QMenu* OpacityMenu = nullptr;
  // A child of OpacityMenu, so it must not be deleted separately.
  ctkDoubleSlider* OpacitySlider = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchySegmentsPlugin::qTarnelSubjectHierarchySegmentsPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchySegmentsPluginPrivate)
{
  Q_D(qTarnelSubjectHierarchySegmentsPlugin);
  this->m_Name = "Segments";

  // The connections name their slots as strings, which Qt resolves at run time. Renaming a slot or
  // changing its parameters without changing the string still compiles, but the action then does
  // nothing except log a warning.
  d->ShowOnlyCurrentSegmentAction = new QAction(tr("Show only this segment"), this);
  d->ShowOnlyCurrentSegmentAction->setObjectName("ShowOnlyCurrentSegmentAction");
  connect(d->ShowOnlyCurrentSegmentAction, SIGNAL(triggered()), this, SLOT(showOnlyCurrentSegment()));
  d->ShowAllSegmentsAction = new QAction(tr("Show all segments"), this);
  d->ShowAllSegmentsAction->setObjectName("ShowAllSegmentsAction");
  connect(d->ShowAllSegmentsAction, SIGNAL(triggered()), this, SLOT(showAllSegments()));
  d->JumpSlicesAction = new QAction(tr("Jump slices"), this);
  d->JumpSlicesAction->setObjectName("JumpSlicesAction");
  connect(d->JumpSlicesAction, SIGNAL(triggered()), this, SLOT(jumpSlices()));
  d->CloneSegmentAction = new QAction(tr("Clone"), this);
  d->CloneSegmentAction->setObjectName("CloneSegmentAction");
  setActionPosition(d->CloneSegmentAction, qTarnelSubjectHierarchyAbstractPlugin::SectionNode, 0, 1);
  connect(d->CloneSegmentAction, SIGNAL(triggered()), this, SLOT(cloneSegment()));

  d->OpacityMenu = new QMenu(tr("Opacity"));
  d->OpacitySlider = new ctkDoubleSlider(Qt::Horizontal, d->OpacityMenu);
  // Range and step are set before the signal is connected, so this setup cannot reach
  // setOpacityForCurrentItem() while there may be no current item. With a step of 0.1, ten steps
  // lead from transparent to opaque.
  d->OpacitySlider->setRange(0.0, 1.0);
  d->OpacitySlider->setSingleStep(0.1);
  connect(d->OpacitySlider, SIGNAL(valueChanged(double)), this, SLOT(setOpacityForCurrentItem(double)));
  // A menu shows actions, not plain widgets, so the slider is wrapped in a widget action to appear
  // inside the sub-menu.
  QWidgetAction* sliderAction = new QWidgetAction(d->OpacityMenu);
  sliderAction->setDefaultWidget(d->OpacitySlider);
  d->OpacityMenu->addAction(sliderAction);
  d->OpacityAction = new QAction(tr("Opacity"), this);
  d->OpacityAction->setObjectName("SegmentOpacityAction");
  d->OpacityAction->setToolTip(tr("Set segment opacity in the sub-menu"));
  d->OpacityAction->setMenu(d->OpacityMenu);
}

// Defaulted here and not in the header because QScopedPointer needs the complete private class to
// delete it, and the header only declares that class.
qTarnelSubjectHierarchySegmentsPlugin::~qTarnelSubjectHierarchySegmentsPlugin() = default;

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchySegmentsPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  // An invalid ID is a caller's error and is logged, whereas a valid item that is no segment is an
  // ordinary case and quietly gives 0.0.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return 0.0;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return 0.0;
  }
  // The confidence has two values: an item whose attribute holds an ID gives 1.0, and one with a
  // missing or empty attribute gives 0.0. No data node is consulted, so the answer does not depend
  // on the segment being found.
  return tree->GetItemAttribute(itemID, segmentIDAttribute()).empty() ? 0.0 : 1.0;
}

const QString qTarnelSubjectHierarchySegmentsPlugin::roleForPlugin() const
{
  return "Segment";
}

const QString qTarnelSubjectHierarchySegmentsPlugin::helpText() const
{
  return QString();
}

QIcon qTarnelSubjectHierarchySegmentsPlugin::icon(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchySegmentsPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return QIcon();
  }
  // An item without a segment ID gets a null icon, the same result as for an invalid item but
  // without the log entry.
  return this->canOwnSubjectHierarchyItem(itemID) > 0.0 ? d->SegmentIcon : QIcon();
}

QIcon qTarnelSubjectHierarchySegmentsPlugin::visibilityIcon(int visible)
{
  // Delegated to the default plug-in so that segment items use the same visibility icons as the
  // items it handles.
  return qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->visibilityIcon(visible);
}

void qTarnelSubjectHierarchySegmentsPlugin::editProperties(vtkIdType itemID)
{
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  // A missing tree is folded into a null node, so both failures share the one error branch below.
  vtkKSDLSegmentationNode* node =
    tree
      ? vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentSubjectHierarchyItem(itemID, tree->GetScene())
      : nullptr;
  if (!node)
  {
    qCritical().noquote() << Q_FUNC_INFO << ": Unable to find segmentation node for segment subject hierarchy item "
                          << itemName(tree, itemID);
    return;
  }
  if (qTarnelApplication* app = qTarnelApplication::application())
  {
    // A segment is not a node and cannot be opened by itself, so the module is opened for the
    // segmentation that contains it.
    app->openNodeModule(node, "", "");
  }
}

QString qTarnelSubjectHierarchySegmentsPlugin::tooltip(vtkIdType itemID) const
{
  // Failures fall into two grades. Without an item, tree or scene the text is "Invalid"; once the
  // base class has supplied its text, a failed segment lookup returns that text without the
  // segment details.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return tr("Invalid");
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return tr("Invalid");
  }
  vtkKSDLScene* scene = tree->GetScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene";
    return tr("Invalid");
  }
  QString text = this->Superclass::tooltip(itemID);
  if (sceneImporting(scene))
  {
    return text;
  }
  // The segmentation node is needed besides the segment because a segment does not state its own
  // ID; the segmentation looks the ID up from the segment pointer.
  vtkKSDLSegmentationNode* node =
    vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentSubjectHierarchyItem(itemID, scene);
  if (!node)
  {
    qCritical().noquote() << Q_FUNC_INFO << ": Unable to find segmentation node for segment subject hierarchy item "
                          << itemName(tree, itemID);
    return text;
  }
  vtkSegment* segment = vtkTarnelSegmentationsModuleLogic::GetSegmentForSegmentSubjectHierarchyItem(itemID, scene);
  if (!segment)
  {
    qCritical().noquote() << Q_FUNC_INFO << ": Unable to get segment for segment subject hierarchy item "
                          << itemName(tree, itemID);
    return text;
  }
  std::vector<std::string> names;
  segment->GetContainedRepresentationNames(names);
  QStringList representations;
  for (const std::string& name : names)
  {
    representations << QString::fromStdString(name);
  }
  QStringList tags;
  for (const auto& tag : segment->GetTags())
  {
    tags << QString::fromStdString(tag.first) + ": " + QString::fromStdString(tag.second);
  }
  const double* color = segment->GetColor();
  // Colour components are stored as fractions and shown as whole numbers by truncation, not
  // rounding: 1.0 gives 255, while 0.5 gives 127.5 and is shown as 127. Empty lists read "None",
  // so no label is left without a value.
  text.append(tr("Segment - ID: %1, Representations: %2, Color: (%3, %4, %5)\nTags: %6")
                .arg(QString::fromStdString(node->GetSegmentation()->GetSegmentIdBySegment(segment)))
                .arg(representations.isEmpty() ? tr("None") : representations.join(", "))
                .arg(int(color[0] * 255))
                .arg(int(color[1] * 255))
                .arg(int(color[2] * 255))
                .arg(tags.isEmpty() ? tr("None") : tags.join(", ")));
  return text;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySegmentsPlugin::setDisplayVisibility(vtkIdType itemID, int visible)
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return;
  }
  vtkKSDLSegmentationNode* node =
    vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentSubjectHierarchyItem(itemID, tree->GetScene());
  if (!node)
  {
    qCritical().noquote() << Q_FUNC_INFO << ": Unable to find segmentation node for segment subject hierarchy item "
                          << itemName(tree, itemID);
    return;
  }
  vtkKSDLSegmentationDisplayNode* display = displayNodeOf(node);
  if (!display)
  {
    qCritical() << Q_FUNC_INFO << ": No display node for segmentation";
    return;
  }
  // Any non-zero value shows the segment, so 1, 2 and -1 have the same effect here; a single
  // segment has no partly visible state to store.
  display->SetSegmentVisibility(tree->GetItemAttribute(itemID, segmentIDAttribute()), visible != 0);
  // The visibility lives in the display node, not in the tree item. The explicit notice tells
  // observers of the tree that this item has to be drawn anew.
  tree->ItemModified(itemID);
}

// Returns 1 for shown, 0 for hidden and -1 when there is no answer. Callers must test for -1
// before treating the result as a truth value, since it would count as true.
int qTarnelSubjectHierarchySegmentsPlugin::getDisplayVisibility(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return -1;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return -1;
  }
  vtkKSDLScene* scene = tree->GetScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene";
    return -1;
  }
  if (sceneImporting(scene))
  {
    return -1;
  }
  vtkKSDLSegmentationNode* node =
    vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentSubjectHierarchyItem(itemID, scene);
  if (!node)
  {
    qCritical().noquote() << Q_FUNC_INFO << ": Unable to find segmentation node for segment subject hierarchy item "
                          << itemName(tree, itemID);
    return -1;
  }
  // A segmentation without a display node is not logged when merely reading the state, unlike in
  // setDisplayVisibility(), where the request could not be carried out.
  vtkKSDLSegmentationDisplayNode* display = displayNodeOf(node);
  if (!display)
  {
    return -1;
  }
  return display->GetSegmentVisibility(tree->GetItemAttribute(itemID, segmentIDAttribute())) ? 1 : 0;
}

void qTarnelSubjectHierarchySegmentsPlugin::setDisplayColor(vtkIdType itemID, QColor color,
  const qTarnelTerminologyMetadata& terminologyMetadata)
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return;
  }
  vtkKSDLScene* scene = qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene";
    return;
  }
  vtkSegment* segment = vtkTarnelSegmentationsModuleLogic::GetSegmentForSegmentSubjectHierarchyItem(itemID, scene);
  if (!segment)
  {
    qCritical().noquote() << Q_FUNC_INFO << ": Unable to get segment for segment subject hierarchy item "
                          << itemName(tree, itemID);
    return;
  }
  // The node is needed for the default terminology entry alone. If it is null that entry is
  // skipped, and the segment's own changes still go through.
  vtkKSDLSegmentationNode* node =
    vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentSubjectHierarchyItem(itemID, scene);
  // Each part of the metadata has its own flag and is written only when that flag is set, so a
  // caller can change the colour alone by passing metadata with no flags. The metadata is applied
  // before the colour comparison, and so takes effect even when the colour stays the same.
  if (terminologyMetadata.HasTerminologyEntry)
  {
    segment->SetTerminology(terminologyMetadata.TerminologyEntry.toUtf8().constData());
  }
  if (terminologyMetadata.HasDefaultTerminologyEntry && node)
  {
    vtkTarnelTerminologiesModuleLogic::SetDefaultTerminologyEntryAsString(node,
      terminologyMetadata.DefaultTerminologyEntry.toUtf8().constData());
  }
  if (terminologyMetadata.HasName)
  {
    segment->SetName(terminologyMetadata.Name.toUtf8().constData());
  }
  if (terminologyMetadata.HasNameAutoGenerated)
  {
    segment->SetNameAutoGenerated(terminologyMetadata.NameAutoGenerated);
  }
  if (terminologyMetadata.HasColorAutoGenerated)
  {
    segment->SetColorAutoGenerated(terminologyMetadata.ColorAutoGenerated);
  }
  const double* old = segment->GetColor();
  // The comparison works on clamped copies, leaving the stored colour untouched. A stored
  // component of 1.2 counts as 1.0, so asking for 1.0 is not seen as a change.
  double current[3] = { old[0], old[1], old[2] };
  double wanted[3] = { color.redF(), color.greenF(), color.blueF() };
  bool differs = false;
  for (int i = 0; i < 3; ++i)
  {
    current[i] = std::min(1.0, std::max(0.0, current[i]));
    wanted[i] = std::min(1.0, std::max(0.0, wanted[i]));
    // The tolerance absorbs rounding noise without hiding real edits: 0.2 against 0.2000005 counts
    // as equal, whereas one step of an 8-bit colour, 1/255 or about 0.0039, is far above the
    // limit. A difference in one component is enough.
    differs = differs || std::fabs(current[i] - wanted[i]) > 1e-6;
  }
  if (!differs)
  {
    return;
  }
  segment->SetColor(wanted);
  // Reached only after a real colour change, which spares the tree an update when the same colour
  // is set again.
  tree->ItemModified(itemID);
}

QColor qTarnelSubjectHierarchySegmentsPlugin::getDisplayColor(vtkIdType itemID,
  qTarnelTerminologyMetadata& terminologyMetadata) const
{
  // The failure value is black with zero alpha. A black segment comes back as opaque black, so
  // callers can tell the two apart by alpha but not by the red, green and blue parts.
  const QColor none(0, 0, 0, 0);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return none;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return none;
  }
  vtkKSDLScene* scene = tree->GetScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene";
    return none;
  }
  if (sceneImporting(scene))
  {
    return none;
  }
  vtkSegment* segment = vtkTarnelSegmentationsModuleLogic::GetSegmentForSegmentSubjectHierarchyItem(itemID, scene);
  if (!segment)
  {
    qCritical().noquote() << Q_FUNC_INFO << ": Unable to get segment for segment subject hierarchy item "
                          << itemName(tree, itemID);
    return none;
  }
  // Clearing waits until the segment is found, so the early returns leave the caller's metadata as
  // it was. It has to come before the assignments because the default entry is filled in
  // conditionally, and a value from an earlier item could otherwise remain.
  terminologyMetadata.clear();
  terminologyMetadata.TerminologyEntry = QString::fromStdString(segment->GetTerminology());
  terminologyMetadata.HasTerminologyEntry = true;
  vtkKSDLSegmentationNode* node =
    vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentSubjectHierarchyItem(itemID, scene);
  const std::string defaultEntry =
    node ? vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyEntryAsString(node) : "";
  // An empty default is reported as absent. Passing this metadata back to setDisplayColor() then
  // leaves the segmentation's default alone instead of overwriting it with an empty entry.
  if (!defaultEntry.empty())
  {
    terminologyMetadata.DefaultTerminologyEntry = QString::fromStdString(defaultEntry);
    terminologyMetadata.HasDefaultTerminologyEntry = true;
  }
  // The name may be null in the segment; it is turned into an empty string, as QString handles it,
  // and still flagged as present.
  terminologyMetadata.Name = QString::fromUtf8(segment->GetName() ? segment->GetName() : "");
  terminologyMetadata.HasName = true;
  terminologyMetadata.NameAutoGenerated = segment->GetNameAutoGenerated();
  terminologyMetadata.HasNameAutoGenerated = true;
  terminologyMetadata.ColorAutoGenerated = segment->GetColorAutoGenerated();
  terminologyMetadata.HasColorAutoGenerated = true;
  const double* color = segment->GetColor();
  return QColor::fromRgbF(color[0], color[1], color[2]);
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchySegmentsPlugin::itemContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchySegmentsPlugin);
  // Lists what this plug-in contributes to the item menu. Whether Clone appears for a given item
  // is decided in showContextMenuActionsForItem().
  return QList<QAction*>() << d->CloneSegmentAction;
}

void qTarnelSubjectHierarchySegmentsPlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchySegmentsPlugin);
  // The segmentation-level actions apply to segment items too.
  if (qTarnelSubjectHierarchySegmentationsPlugin* segmentations = segmentationsPlugin())
  {
    segmentations->showContextMenuActionsForItem(itemID);
  }
  // The order matters: canOwnSubjectHierarchyItem() logs an error for an invalid ID, so that case
  // is ruled out first. Being able to own the item is not enough, as another plug-in may be its
  // actual owner. The action is only switched on here, never hidden.
  if (itemID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID && this->canOwnSubjectHierarchyItem(itemID) > 0.0 &&
      this->isThisPluginOwnerOfItem(itemID))
  {
    d->CloneSegmentAction->setVisible(true);
  }
}

QList<QAction*> qTarnelSubjectHierarchySegmentsPlugin::visibilityContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchySegmentsPlugin);
  return QList<QAction*>() << d->OpacityAction << d->ShowOnlyCurrentSegmentAction << d->ShowAllSegmentsAction
                           << d->JumpSlicesAction;
}

void qTarnelSubjectHierarchySegmentsPlugin::showVisibilityContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchySegmentsPlugin);
  if (qTarnelSubjectHierarchySegmentationsPlugin* segmentations = segmentationsPlugin())
  {
    segmentations->showContextMenuActionsForItem(itemID);
  }
  // The reverse of the test in showContextMenuActionsForItem(), with the invalid ID again ruled
  // out first to avoid an error entry.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID || this->canOwnSubjectHierarchyItem(itemID) == 0.0 ||
      !this->isThisPluginOwnerOfItem(itemID))
  {
    return;
  }
  // The actions are shown before the lookups below, which serve just the slider. If one of those
  // fails, the entries still appear and the slider keeps its previous position.
  d->ShowOnlyCurrentSegmentAction->setVisible(true);
  d->ShowAllSegmentsAction->setVisible(true);
  d->JumpSlicesAction->setVisible(true);
  d->OpacityAction->setVisible(true);

  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  vtkKSDLScene* scene = tree ? tree->GetScene() : nullptr;
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene";
    return;
  }
  vtkKSDLSegmentationNode* node =
    vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentSubjectHierarchyItem(itemID, scene);
  if (!node)
  {
    qCritical().noquote() << Q_FUNC_INFO << ": Unable to find segmentation node for segment subject hierarchy item "
                          << itemName(tree, itemID);
    return;
  }
  vtkKSDLSegmentationDisplayNode* display = displayNodeOf(node);
  if (!display)
  {
    qCritical().noquote() << Q_FUNC_INFO
                          << ": Unable to find segmentation display node for segment subject hierarchy item "
                          << itemName(tree, itemID);
    return;
  }
  // Without blocking, setValue() would emit valueChanged and setOpacityForCurrentItem() would
  // write to the display node merely because the menu was opened. As the value read is the 3D
  // opacity and the slot sets the opacity for every view, differing values would be lost. The
  // former blocking state is restored rather than assumed to be off.
  const bool wasBlocked = d->OpacitySlider->blockSignals(true);
  d->OpacitySlider->setValue(display->GetSegmentOpacity3D(tree->GetItemAttribute(itemID, segmentIDAttribute())));
  d->OpacitySlider->blockSignals(wasBlocked);
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchySegmentsPlugin::canReparentItemInsideSubjectHierarchy(vtkIdType itemID,
  vtkIdType parentItemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return 0.0;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  // A missing parent is a plain refusal without a log entry, as is an item that has no segment ID.
  if (!tree || parentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID ||
      tree->GetItemAttribute(itemID, segmentIDAttribute()).empty())
  {
    return 0.0;
  }
  // A parent without a data node, such as a folder, or with a node of another type fails the cast
  // and gives 0.0.
  return vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(parentItemID)) ? 1.0 : 0.0;
}

bool qTarnelSubjectHierarchySegmentsPlugin::reparentItemInsideSubjectHierarchy(vtkIdType itemID, vtkIdType parentItemID)
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return false;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree || parentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID ||
      !tree->HasItemAttribute(itemID, segmentIDAttribute()))
  {
    return false;
  }
  // The source segmentation is found through the item's present parent, so this must run while the
  // item still sits under its old segmentation.
  const vtkIdType oldParent = tree->GetItemParent(itemID);
  if (oldParent == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return false;
  }
  vtkKSDLSegmentationNode* source = vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(oldParent));
  vtkKSDLSegmentationNode* target = vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(parentItemID));
  if (!source || !target)
  {
    return false;
  }
  // A drop within the same segmentation counts as done. Copying would otherwise try to add the
  // segment to a segmentation that already holds its ID.
  if (source == target)
  {
    return true;
  }
  const std::string segmentID = tree->GetItemAttribute(itemID, segmentIDAttribute());
  vtkSegmentation* sourceSegmentation = source->GetSegmentation();
  vtkSegmentation* targetSegmentation = target->GetSegmentation();
  // The last argument asks for the segment to be removed from the source, which makes the copy a
  // move. The dialogs below are reached only when this fails.
  if (targetSegmentation->CopySegmentFromSegmentation(sourceSegmentation, segmentID, true))
  {
    return true;
  }
  const QString title = tr("Failed to move segment between segmentations");
  const QString sourceRepresentation = QString::fromStdString(sourceSegmentation->GetSourceRepresentationName());
  const QString targetRepresentation = QString::fromStdString(targetSegmentation->GetSourceRepresentationName());
  // With equal source representations no conversion was needed, so changing the target's
  // representation could not help. The user is pointed to the other likely cause, an ID already in
  // use.
  if (sourceRepresentation == targetRepresentation)
  {
    QMessageBox::warning(nullptr, title,
      tr(
        "Segment ID of the moved segment (%1) might exist in the target segmentation.\nPlease check the error window for details.")
        .arg(QString::fromStdString(segmentID)));
    return false;
  }
  // The five values go into a single arg() call, which replaces the markers in one pass. Chained
  // calls could mistake a "%" marker inside a node name for one still to be filled.
  const QString question = tr("Cannot convert source representation '%1' into target source '%2',"
                              "thus unable to move segment '%3' from segmentation '%4' to '%5'.\n\n"
                              "Would you like to change the source representation of '%5' to '%1'?\n\n"
                              "Note: This may result in unwanted data loss in %5.")
                             .arg(sourceRepresentation, targetRepresentation, QString::fromStdString(segmentID),
                               nodeName(source), nodeName(target));
  // "No" is the default button, so pressing Enter does not accept a change that may lose data.
  // Closing the dialog also counts as a refusal.
  if (QMessageBox::question(nullptr, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) !=
      QMessageBox::Yes)
  {
    return false;
  }
  // The target must hold the new representation before it is made the source below, so a failed
  // conversion returns with the source representation's name unchanged.
  if (!targetSegmentation->CreateRepresentation(sourceRepresentation.toStdString(), false))
  {
    QMessageBox::warning(nullptr, tr("Conversion failed"),
      tr("Failed to convert %1 to %2").arg(nodeName(target), sourceRepresentation));
    return false;
  }
  targetSegmentation->SetSourceRepresentationName(sourceRepresentation.toStdString());
  // Runs the move again from the start. The two source representation names now match, so a second
  // failure ends in the warning about the segment ID and the question is not asked twice.
  return this->reparentItemInsideSubjectHierarchy(itemID, parentItemID);
}

bool qTarnelSubjectHierarchySegmentsPlugin::showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode,
  vtkIdList* allItemsToShow)
{
  Q_UNUSED(itemID);
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  const vtkIdType currentItem = handler->currentItem();
  if (!tree)
  {
    return false;
  }
  if (currentItem == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid current item";
    return false;
  }
  qTarnelSubjectHierarchySegmentationsPlugin* segmentations = segmentationsPlugin();
  // A segment is shown by way of its segmentation: the parent of the handler's current item is
  // passed on, and the itemID argument plays no part. The result is false when the Segmentations
  // plug-in is not available.
  return segmentations ? segmentations->showItemInView(tree->GetItemParent(currentItem), viewNode, allItemsToShow)
                       : false;
}

//-----------------------------------------------------------------------------
namespace
{
/// The current segment item's segmentation node (through its parent item);
/// logs after \a function and gives null when there is none.
vtkKSDLSegmentationNode* currentSegmentationNode(const char* function, vtkIdType& currentItem)
{
  vtkKSDLSubjectHierarchyNode* tree = shNode();
  // Written before any check, so the caller's variable is overwritten even when the result is
  // null. It is meaningful as a segment item only when a node is returned.
  currentItem = qTarnelSubjectHierarchyPluginHandler::instance()->currentItem();
  if (!tree)
  {
    qCritical("%s: Failed to access subject hierarchy node", function);
    return nullptr;
  }
  if (currentItem == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid current item", function);
    return nullptr;
  }
  // Goes one level up, relying on segment items being direct children of their segmentation's
  // item. A current item placed elsewhere fails here or at the cast below.
  const vtkIdType parent = tree->GetItemParent(currentItem);
  if (parent == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Failed to find segmentation subject hierarchy item for segment item %s", function,
      tree->GetItemName(currentItem).c_str());
    return nullptr;
  }
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(parent));
  if (!node)
  {
    qCritical("%s: Unable to find segmentation node for segment subject hierarchy item %s", function,
      tree->GetItemName(currentItem).c_str());
  }
  return node;
}

// Shared by the slots that show one segment or all of them. With segments 1, 2 and 3 and item 2
// current, onlyCurrent gives hidden, shown, hidden; without it all three are shown, whatever their
// state before.
void setSiblingVisibility(const char* function, bool onlyCurrent)
{
  vtkIdType currentItem = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  vtkKSDLSegmentationNode* node = currentSegmentationNode(function, currentItem);
  if (!node)
  {
    return;
  }
  vtkKSDLSegmentationDisplayNode* display = displayNodeOf(node);
  if (!display)
  {
    qCritical("%s: No display node for segmentation", function);
    return;
  }
  // Needs no null test: currentSegmentationNode() has returned a node, which it does only after
  // finding the tree.
  vtkKSDLSubjectHierarchyNode* tree = shNode();
  std::vector<vtkIdType> children;
  tree->GetItemChildren(tree->GetItemParent(currentItem), children);
  for (vtkIdType child : children)
  {
    // Children are addressed by their segment ID; one without an ID stands
    // for no segment.
    const std::string segmentID = tree->GetItemAttribute(child, segmentIDAttribute());
    if (!segmentID.empty())
    {
      // The current item is among the children visited, so it is switched on here as well, even if
      // it was hidden before.
      display->SetSegmentVisibility(segmentID, !onlyCurrent || child == currentItem);
    }
    // Sent for each child and not just the current one, since the loop may have changed the
    // visibility of any sibling.
    tree->ItemModified(child);
  }
}
} // namespace

void qTarnelSubjectHierarchySegmentsPlugin::showOnlyCurrentSegment()
{
  // Q_FUNC_INFO is passed from the slot so that an error logged in the helper names the command
  // that was chosen.
  setSiblingVisibility(Q_FUNC_INFO, true);
}

void qTarnelSubjectHierarchySegmentsPlugin::showAllSegments()
{
  setSiblingVisibility(Q_FUNC_INFO, false);
}

void qTarnelSubjectHierarchySegmentsPlugin::jumpSlices()
{
  vtkIdType currentItem = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  vtkKSDLSegmentationNode* node = currentSegmentationNode(Q_FUNC_INFO, currentItem);
  if (!node)
  {
    return;
  }
  // shNode() can be used without a test because currentSegmentationNode() has just succeeded
  // through the same tree.
  const std::string segmentID = shNode()->GetItemAttribute(currentItem, segmentIDAttribute());
  const double* center = node->GetSegmentCenterRAS(segmentID);
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelLayoutManager* layoutManager = app ? app->layoutManager() : nullptr;
  // Without a centre there is no place to jump to, and without a layout manager there are no slice
  // views. Either case ends the command without a message.
  if (!center || !layoutManager)
  {
    return;
  }
  // Taken out of the returned array once, so the loop does not rely on that storage while slice
  // nodes are being changed.
  const double r = center[0], a = center[1], s = center[2];
  for (const QString& viewName : layoutManager->sliceViewNames())
  {
    qKSDLSliceWidget* sliceWidget = layoutManager->sliceWidget(viewName);
    vtkKSDLSliceNode* sliceNode = sliceWidget ? sliceWidget->ksdlSliceNode() : nullptr;
    if (!sliceNode || !sliceNode->GetID())
    {
      continue;
    }
    // A view jumps when at least one of the segmentation's display nodes can be displayed in it;
    // other views keep their position. The break ensures that a view is moved once even if several
    // display nodes qualify.
    for (int i = 0; i < node->GetNumberOfDisplayNodes(); ++i)
    {
      vtkKSDLDisplayNode* display = node->GetNthDisplayNode(i);
      if (display && display->IsDisplayableInView(sliceNode->GetID()))
      {
        sliceNode->JumpSliceByCentering(r, a, s);
        break;
      }
    }
  }
}

void qTarnelSubjectHierarchySegmentsPlugin::cloneSegment()
{
  vtkIdType currentItem = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  vtkKSDLSegmentationNode* node = currentSegmentationNode(Q_FUNC_INFO, currentItem);
  vtkSegmentation* segmentation = node ? node->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    return;
  }
  const std::string segmentID = shNode()->GetItemAttribute(currentItem, segmentIDAttribute());
  vtkSegment* segment = segmentation->GetSegment(segmentID);
  if (!segment)
  {
    qCritical("%s failed: error getting the segment object", Q_FUNC_INFO);
    return;
  }
  vtkNew<vtkSegment> copy;
  // A deep copy gives the clone its own data, so later edits to one segment do not change the
  // other.
  copy->DeepCopy(segment);
  // Places the clone directly after its original by naming the segment that follows. With segments
  // A, B and C, cloning A gives nextIndex 1 and inserts before B. Cloning C gives 3, which is not
  // below the count of 3, so no successor is looked up and none is named.
  const int nextIndex = segmentation->GetSegmentIndex(segmentID) + 1;
  const std::string insertBefore =
    nextIndex < segmentation->GetNumberOfSegments() ? segmentation->GetNthSegmentID(nextIndex) : std::string();
  // IDs are the keys within a segmentation, so the clone cannot reuse the original's. The original
  // ID serves as the base for the new one.
  const std::string newID = segmentation->GenerateUniqueSegmentID(segmentID);
  // The local vtkNew gives up its reference on return. The clone lives on through the reference
  // the segmentation takes, and is freed here if it was not added.
  if (!segmentation->AddSegment(copy, newID, insertBefore))
  {
    qCritical("%s failed: error adding cloned segment '%s' to segmentation", Q_FUNC_INFO, segmentID.c_str());
  }
}

// Runs on each change of the slider's value, so dragging updates the segment continuously. The
// slider carries no item, hence the use of the handler's current one. Changes made while the menu
// is being prepared do not arrive here, as signals are blocked then.
void qTarnelSubjectHierarchySegmentsPlugin::setOpacityForCurrentItem(double opacity)
{
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return;
  }
  const vtkIdType currentItem = qTarnelSubjectHierarchyPluginHandler::instance()->currentItem();
  if (currentItem == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid current subject hierarchy item!";
    return;
  }
  vtkKSDLScene* scene = tree->GetScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene";
    return;
  }
  vtkKSDLSegmentationNode* node =
    vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentSubjectHierarchyItem(currentItem, scene);
  if (!node)
  {
    qCritical().noquote() << Q_FUNC_INFO << ": Unable to find segmentation node for segment subject hierarchy item "
                          << itemName(tree, currentItem);
    return;
  }
  vtkKSDLSegmentationDisplayNode* display = displayNodeOf(node);
  if (!display)
  {
    qCritical().noquote() << Q_FUNC_INFO
                          << ": Unable to find segmentation display node for segment subject hierarchy item "
                          << itemName(tree, currentItem);
    return;
  }
  // The segment's opacity in every view.
  display->SetSegmentOpacity(tree->GetItemAttribute(currentItem, segmentIDAttribute()), opacity);
}
