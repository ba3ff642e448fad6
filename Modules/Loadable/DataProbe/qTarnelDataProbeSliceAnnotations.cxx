/*
 * Writes direction letters and layer names into the corner annotation of each slice view and keeps
 * them current. Changes in the layout, the scene or an observed node end in scheduleUpdate(),
 * which sets UpdatePending, lists the views in OutOfDate and starts a zero timer. The update then
 * happens on one of two paths: the timer calls update() for all views, or a view that starts
 * drawing earlier is annotated by onRenderStarted(). Both paths use annotate(), which compares
 * texts first, so a view handled early is not rendered a second time by the timer.
 */
#include "qTarnelDataProbeSliceAnnotations.h"

#include <qKSDLLayoutManager.h>
#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkCommand.h>
#include <vtkCornerAnnotation.h>
#include <vtkRenderWindow.h>
#include <vtkMatrix4x4.h>
#include <vtkTextProperty.h>

#include <QTimer>

#include <cmath>

namespace
{
/// The letter of the patient direction closest to \a direction (RAS).
QString directionLetter(const double direction[3])
{
  // Finds the component with the largest magnitude. For (0.1, -0.9, 0.4) this is axis 1 with a
  // negative sign, which gives "P". The strict comparison lets the earlier axis win a tie, so
  // (0.7, 0.7, 0) gives "R".
  int axis = 0;
  for (int i = 1; i < 3; ++i)
  {
    if (std::fabs(direction[i]) > std::fabs(direction[axis]))
    {
      axis = i;
    }
  }
  // A vector of practically zero length has no direction, so the edge stays without a letter.
  if (std::fabs(direction[axis]) < 1e-9)
  {
    return QString();
  }
  // Both strings are indexed by the axis, so the letters at one position must be opposites: R/L,
  // A/P, S/I.
  const char* positive = "RAS";
  const char* negative = "LPI";
  return QString(direction[axis] > 0 ? positive[axis] : negative[axis]);
}

// Name of the volume with this ID, or its ID when it has no name. A null scene, a null ID or a
// node that is not a volume gives an empty string, which layersText() takes as "no layer".
QString volumeName(vtkKSDLScene* scene, const char* id)
{
  vtkKSDLVolumeNode* volume = scene && id ? vtkKSDLVolumeNode::SafeDownCast(scene->GetNodeByID(id)) : nullptr;
  if (!volume)
  {
    return QString();
  }
  return QString::fromUtf8(volume->GetName() ? volume->GetName() : volume->GetID());
}

// The composite node that belongs to a slice view is the singleton whose tag equals the slice
// node's layout name. Without a scene, a layout name or such a node the result is null.
vtkKSDLSliceCompositeNode* compositeOf(vtkKSDLSliceNode* sliceNode)
{
  vtkKSDLScene* scene = sliceNode ? sliceNode->GetScene() : nullptr;
  return scene && sliceNode->GetLayoutName()
           ? vtkKSDLSliceCompositeNode::SafeDownCast(
               scene->GetSingletonNode(sliceNode->GetLayoutName(), "vtkKSDLSliceCompositeNode"))
           : nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelDataProbeSliceAnnotations::qTarnelDataProbeSliceAnnotations(QObject* parent)
  : QObject(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelDataProbeSliceAnnotations::~qTarnelDataProbeSliceAnnotations() = default;

//-----------------------------------------------------------------------------
void qTarnelDataProbeSliceAnnotations::setLayoutManager(qKSDLLayoutManager* layoutManager)
{
  // Cuts the signals of the previous layout manager, so that it no longer triggers updates.
  if (this->LayoutManager)
  {
    disconnect(this->LayoutManager, nullptr, this, nullptr);
  }
  this->LayoutManager = layoutManager;
  if (layoutManager)
  {
    connect(layoutManager, SIGNAL(layoutChanged(int)), this, SLOT(scheduleUpdate()));
  }
  this->scheduleUpdate();
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeSliceAnnotations::setKSDLScene(vtkKSDLScene* scene)
{
  if (scene == this->Scene)
  {
    return;
  }
  // Drops the observations of the old scene and its nodes before the new ones are made; otherwise
  // their changes would go on scheduling updates.
  this->qvtkDisconnectAll();
  this->Scene = scene;
  if (scene)
  {
    this->qvtkConnect(scene, vtkKSDLScene::NodeAddedEvent, this, SLOT(onNodeAdded(vtkObject*, vtkObject*)));
    this->qvtkConnect(scene, vtkKSDLScene::NodeRemovedEvent, this, SLOT(scheduleUpdate()));
    this->qvtkConnect(scene, vtkKSDLScene::EndBatchProcessEvent, this, SLOT(scheduleUpdate()));
    // Nodes already in the scene send no further NodeAddedEvent, so they are observed here. Later
    // ones arrive through onNodeAdded().
    for (const char* className : { "vtkKSDLSliceNode", "vtkKSDLSliceCompositeNode", "vtkKSDLVolumeNode" })
    {
      std::vector<vtkKSDLNode*> nodes;
      scene->GetNodesByClass(className, nodes);
      for (vtkKSDLNode* node : nodes)
      {
        this->observe(node);
      }
    }
  }
  this->scheduleUpdate();
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeSliceAnnotations::observe(vtkObject* node)
{
  // Only these three node types affect the texts; other nodes are left unobserved, so their
  // changes cost nothing.
  if (vtkKSDLSliceNode::SafeDownCast(node) || vtkKSDLSliceCompositeNode::SafeDownCast(node) ||
      vtkKSDLVolumeNode::SafeDownCast(node))
  {
    this->qvtkConnect(node, vtkCommand::ModifiedEvent, this, SLOT(scheduleUpdate()));
  }
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeSliceAnnotations::onNodeAdded(vtkObject* scene, vtkObject* node)
{
  Q_UNUSED(scene);
  this->observe(node);
  this->scheduleUpdate();
}

//-----------------------------------------------------------------------------
bool qTarnelDataProbeSliceAnnotations::isEnabled() const
{
  return this->Enabled;
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeSliceAnnotations::setEnabled(bool enabled)
{
  this->Enabled = enabled;
  // Runs at once instead of being scheduled. When disabled, annotate() writes empty texts, which
  // is how the annotations are removed. A timer still under way then finds UpdatePending false and
  // does nothing.
  this->update();
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeSliceAnnotations::scheduleUpdate()
{
  // Gathers changes: ten modifications within one event give one timer and one update.
  if (this->UpdatePending)
  {
    return;
  }
  // A slice node is modified many times a second while the user scrolls:
  // the annotations follow once the events of that moment are handled, or
  // when a view draws before that (a view drawn at the end of a load would
  // otherwise be drawn again for its texts).
  this->UpdatePending = true;
  // Rebuilt from the current layout, so names of views that are gone do not linger.
  this->OutOfDate.clear();
  if (this->LayoutManager)
  {
    for (const QString& name : this->LayoutManager->sliceViewNames())
    {
      qKSDLSliceWidget* widget = this->LayoutManager->sliceWidget(name);
      vtkObject* window = widget && widget->sliceView() ? widget->sliceView()->renderWindow() : nullptr;
      if (window)
      {
        this->OutOfDate.insert(name);
        // This line runs again with each scheduled update for the same windows. The unique
        // connection keeps the slot from being called several times per render.
        this->qvtkConnect(window, vtkCommand::StartEvent, this, SLOT(onRenderStarted(vtkObject*)), 0.0f,
          Qt::UniqueConnection);
      }
    }
  }
  QTimer::singleShot(0, this, SLOT(updatePending()));
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeSliceAnnotations::updatePending()
{
  // update() may have run directly since the timer was started; the work is then already done.
  if (this->UpdatePending)
  {
    this->update();
  }
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeSliceAnnotations::onRenderStarted(vtkObject* renderWindow)
{
  // The windows stay connected after an update, so this slot is reached on every render and has to
  // leave quickly when nothing is pending.
  if (!this->UpdatePending || !this->LayoutManager)
  {
    return;
  }
  for (const QString& name : this->OutOfDate)
  {
    qKSDLSliceWidget* widget = this->LayoutManager->sliceWidget(name);
    if (widget && widget->sliceView() && widget->sliceView()->renderWindow() == renderWindow)
    {
      // The removal invalidates the loop's iterator and the reference name, so neither is used
      // afterwards and the method returns. UpdatePending stays set because other views may still
      // wait for the timer.
      this->OutOfDate.remove(name);
      this->annotate(widget, true);
      return;
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeSliceAnnotations::update()
{
  // Cleared before any text is written: a change reported during the loop then schedules a new
  // update instead of being swallowed by the pending flag.
  this->UpdatePending = false;
  this->OutOfDate.clear();
  if (!this->LayoutManager)
  {
    return;
  }
  // A view that drew since the change has its texts already: it is not
  // asked to draw again.
  for (const QString& name : this->LayoutManager->sliceViewNames())
  {
    if (qKSDLSliceWidget* widget = this->LayoutManager->sliceWidget(name))
    {
      this->annotate(widget);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeSliceAnnotations::annotate(qKSDLSliceWidget* widget, bool drawing)
{
  vtkCornerAnnotation* annotation = widget->overlayCornerAnnotation();
  vtkKSDLSliceNode* sliceNode = widget->ksdlSliceNode();
  // A view without a corner annotation has no place for the texts.
  if (!annotation)
  {
    return;
  }
  // Disabled annotations or a missing slice node give an empty list; value(i) below then returns
  // empty strings, which clear old letters.
  const QStringList letters = this->Enabled && sliceNode ? edgeLetters(sliceNode) : QStringList();
  const QString layers = this->Enabled && sliceNode ? layersText(sliceNode) : QString();
  // Same order as the result of edgeLetters(): left, right, top, bottom. The two are matched by
  // index.
  const int edges[4] = { vtkCornerAnnotation::LeftEdge, vtkCornerAnnotation::RightEdge, vtkCornerAnnotation::UpperEdge,
    vtkCornerAnnotation::LowerEdge };
  bool changed = false;
  // Writes a text only when it differs, with a null current text counting as empty. This
  // comparison is what prevents needless renders when a slice is merely moved.
  auto set = [&](int position, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const char* current = annotation->GetText(position);
    if (QByteArray(current ? current : "") != utf8)
    {
      annotation->SetText(position, utf8.constData());
      changed = true;
    }
  };
  for (int i = 0; i < 4; ++i)
  {
    set(edges[i], letters.value(i));
  }
  set(vtkCornerAnnotation::LowerLeft, layers);
  if (changed)
  {
    annotation->SetMaximumFontSize(14);
    annotation->GetTextProperty()->SetColor(1.0, 1.0, 1.0);
    // A view that is drawing shows the new texts in the current picture, so asking for another
    // render would be wasted.
    if (widget->sliceView() && !drawing)
    {
      widget->sliceView()->scheduleRender();
    }
  }
}

//-----------------------------------------------------------------------------
QStringList qTarnelDataProbeSliceAnnotations::edgeLetters(vtkKSDLSliceNode* sliceNode)
{
  QStringList letters;
  if (!sliceNode)
  {
    return letters;
  }
  // Column 0 of the matrix is the view's rightward direction in RAS and column 1 its upward one.
  // With columns (-1, 0, 0) and (0, 1, 0) the letters are left "R", right "L", top "A" and bottom
  // "P".
  vtkMatrix4x4* sliceToRAS = sliceNode->GetSliceToRAS();
  double right[3];
  double up[3];
  for (int i = 0; i < 3; ++i)
  {
    right[i] = sliceToRAS->GetElement(i, 0);
    up[i] = sliceToRAS->GetElement(i, 1);
  }
  const double left[3] = { -right[0], -right[1], -right[2] };
  const double down[3] = { -up[0], -up[1], -up[2] };
  letters << directionLetter(left) << directionLetter(right) << directionLetter(up) << directionLetter(down);
  return letters;
}

//-----------------------------------------------------------------------------
QString qTarnelDataProbeSliceAnnotations::layersText(vtkKSDLSliceNode* sliceNode)
{
  vtkKSDLSliceCompositeNode* composite = compositeOf(sliceNode);
  if (!composite)
  {
    return QString();
  }
  vtkKSDLScene* scene = sliceNode->GetScene();
  QStringList lines;
  const QString label = volumeName(scene, composite->GetLabelVolumeID());
  const QString foreground = volumeName(scene, composite->GetForegroundVolumeID());
  const QString background = volumeName(scene, composite->GetBackgroundVolumeID());
  // Lines run from label down to background, and an empty layer takes no line. A label volume
  // "Seg" at opacity 0.5 gives "L: Seg (0.50)".
  if (!label.isEmpty())
  {
    lines << QString("L: %1 (%2)").arg(label).arg(composite->GetLabelOpacity(), 0, 'f', 2);
  }
  if (!foreground.isEmpty())
  {
    lines << QString("F: %1 (%2)").arg(foreground).arg(composite->GetForegroundOpacity(), 0, 'f', 2);
  }
  if (!background.isEmpty())
  {
    lines << QString("B: %1").arg(background);
  }
  return lines.join("\n");
}
