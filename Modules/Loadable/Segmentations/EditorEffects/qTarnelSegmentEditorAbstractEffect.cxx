/*
 * Supplies the shared base behaviour of segment editor effects: it keeps an effect's settings on a
 * parameter set node, passes labelmap edits to the segment editor logic, holds the options panel,
 * and converts between view and image coordinates. The host must first hand over its slots, the
 * logic, the working volumes and the parameter set node. Afterwards the effect reaches the host
 * through signals of the private object, and most volume getters ask it to refresh an image before
 * returning it. Settings live on the node, not in the effect, so switching the node switches the
 * values that are read.
 */
#include "qTarnelSegmentEditorAbstractEffect.h"
#include "qTarnelSegmentEditorAbstractEffect_p.h"

#include <ctkMessageBox.h>

#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLThreeDView.h>
#include <qKSDLThreeDWidget.h>
#include <qTarnelApplication.h>

#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkTarnelSegmentEditorLogic.h>

#include <vtkOrientedImageData.h>
#include <vtkOrientedImageDataResample.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <vtkActor2D.h>
#include <vtkProp3D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

#include <QDebug>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QSettings>

#include <charconv>
#include <cmath>

namespace
{
/// The text a number parameter is stored as: the shortest one that reads
/// back as the same double. Six significant digits would change what was
/// set (a bound of 100000.45 typed into a box read back as 100000), and the
/// edit with it; texts of fewer digits written before read as they did.
QString ParameterText(double value)
{
  // Infinities and NaN take Qt's own spelling, so the shortest-digits path below deals with finite
  // numbers alone.
  if (!std::isfinite(value))
  {
    return QString::number(value);
  }
  // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so 32
  // leaves room and the conversion cannot run out of buffer.
  char digits[32];
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof(digits), value);
  // to_chars writes no terminating zero, so the length must come from the end pointer.
  return QString::fromLatin1(digits, int(written.ptr - digits));
}

const char* const ParameterSetNodeMissing = "Invalid segment editor parameter set node set to effect ";

/// The view of a slice or 3D widget; null for any other widget or none.
ctkVTKAbstractView* ViewOf(qKSDLWidget* viewWidget)
{
  // qobject_cast yields null for a null widget as well as for another type, so no separate null
  // check is needed. A widget whose view is missing also leads to a null result, which callers
  // have to test.
  if (qKSDLSliceWidget* sliceWidget = qobject_cast<qKSDLSliceWidget*>(viewWidget))
  {
    return sliceWidget->sliceView();
  }
  if (qKSDLThreeDWidget* threeDWidget = qobject_cast<qKSDLThreeDWidget*>(viewWidget))
  {
    return threeDWidget->threeDView();
  }
  return nullptr;
}

// Sets the cursor the view falls back to, not the cursor of the widget around it. Other widget
// types, a null widget and a widget without a view are passed over in silence.
void SetDefaultViewCursor(qKSDLWidget* viewWidget, const QCursor& cursor)
{
  if (qKSDLSliceWidget* sliceWidget = qobject_cast<qKSDLSliceWidget*>(viewWidget))
  {
    if (sliceWidget->sliceView())
    {
      sliceWidget->sliceView()->setDefaultViewCursor(cursor);
    }
  }
  else if (qKSDLThreeDWidget* threeDWidget = qobject_cast<qKSDLThreeDWidget*>(viewWidget))
  {
    if (threeDWidget->threeDView())
    {
      threeDWidget->threeDView()->setDefaultViewCursor(cursor);
    }
  }
}
} // namespace

//----------------------------------------------------------------------------
qTarnelSegmentEditorAbstractEffectPrivate::qTarnelSegmentEditorAbstractEffectPrivate(
  qTarnelSegmentEditorAbstractEffect& object)
  : q_ptr(&object)
{
  // The frame starts without a parent, so an effect can fill it with controls before any host
  // places it in a window.
  this->OptionsFrame = new QFrame();
  this->OptionsFrame->setFrameShape(QFrame::NoFrame);
  this->OptionsFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
  // Passing the frame to the constructor installs the layout on it. optionsLayout() later finds it
  // again through the frame and casts it to QFormLayout, so replacing the layout would break every
  // method that adds a row.
  QFormLayout* layout = new QFormLayout(this->OptionsFrame);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
}

//----------------------------------------------------------------------------
qTarnelSegmentEditorAbstractEffectPrivate::~qTarnelSegmentEditorAbstractEffectPrivate()
{
  // The effect owns its options frame, even once a host has laid it out.
  delete this->OptionsFrame.data();
}

//----------------------------------------------------------------------------
vtkOrientedImageData* qTarnelSegmentEditorAbstractEffectPrivate::updatedVolume(vtkOrientedImageData* image)
{
  // Starts as false so that an unconnected signal, or a slot that does not report success, gives
  // the caller a null image instead of stale voxels.
  bool success = false;
  // The slot answers by writing to this local variable through the reference. It therefore has to
  // run before emit returns, which a direct connection ensures and a queued one would not.
  emit this->updateVolumeSignal(image, success);
  return success ? image : nullptr;
}

//----------------------------------------------------------------------------
qTarnelSegmentEditorAbstractEffect::qTarnelSegmentEditorAbstractEffect(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSegmentEditorAbstractEffectPrivate(*this))
{
}

qTarnelSegmentEditorAbstractEffect::~qTarnelSegmentEditorAbstractEffect() = default;

//----------------------------------------------------------------------------
QIcon qTarnelSegmentEditorAbstractEffect::icon()
{
  // A null icon is valid: createCursor() then shows the pointer image without an effect picture
  // below it.
  return QIcon();
}

const QString qTarnelSegmentEditorAbstractEffect::helpText() const
{
  return QString();
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorAbstractEffect::activate()
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  d->OptionsFrame->setVisible(true);
  // Set before the GUI update, so that an override of updateGUIFromKSDL() which asks active()
  // already gets true.
  this->m_Active = true;
  this->updateGUIFromKSDL();
}

// Only hides the panel and clears the flag. The widgets stay alive and the parameters stay on the
// node, so a later activate() picks up from there.
void qTarnelSegmentEditorAbstractEffect::deactivate()
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  d->OptionsFrame->setVisible(false);
  this->m_Active = false;
}

bool qTarnelSegmentEditorAbstractEffect::active()
{
  return this->m_Active;
}

//----------------------------------------------------------------------------
bool qTarnelSegmentEditorAbstractEffect::modifySelectedSegmentByLabelmap(vtkOrientedImageData* modifierLabelmap,
  ModificationMode modificationMode, const int modificationExtent[6], bool bypassMasking)
{
  vtkKSDLSegmentEditorNode* node = this->parameterSetNode();
  vtkKSDLSegmentationNode* segmentationNode = node ? node->GetSegmentationNode() : nullptr;
  // A missing node or selection is turned into a null segmentation node and an empty ID and handed
  // on, so a refusal by the logic takes the same reporting path as any other failed edit.
  const char* segmentID = node && node->GetSelectedSegmentID() ? node->GetSelectedSegmentID() : "";
  return this->modifySegmentByLabelmap(segmentationNode, segmentID, modifierLabelmap, modificationMode,
    modificationExtent, bypassMasking);
}

bool qTarnelSegmentEditorAbstractEffect::modifySelectedSegmentByLabelmap(vtkOrientedImageData* modifierLabelmap,
  ModificationMode modificationMode, bool bypassMasking)
{
  // In VTK an extent whose maximum lies below its minimum is empty. Here 0 to -1 on each axis
  // stands for "no extent given".
  const int noExtent[6] = { 0, -1, 0, -1, 0, -1 };
  return this->modifySelectedSegmentByLabelmap(modifierLabelmap, modificationMode, noExtent, bypassMasking);
}

bool qTarnelSegmentEditorAbstractEffect::modifySelectedSegmentByLabelmap(vtkOrientedImageData* modifierLabelmap,
  ModificationMode modificationMode, QList<int> extent, bool bypassMasking)
{
  // The array overload reads exactly six values, so a list of another length is refused before it
  // is unpacked. This case goes to the log only, without the message box that a refused edit
  // brings up.
  if (extent.size() != 6)
  {
    qCritical() << Q_FUNC_INFO << "failed: extent must have 6 int values";
    return false;
  }
  // Order is the VTK one, minimum then maximum for each axis: 0, 9, 0, 19, 4, 4 covers 10 by 20
  // voxels in the single slice 4.
  const int modificationExtent[6] = { extent[0], extent[1], extent[2], extent[3], extent[4], extent[5] };
  return this->modifySelectedSegmentByLabelmap(modifierLabelmap, modificationMode, modificationExtent, bypassMasking);
}

bool qTarnelSegmentEditorAbstractEffect::modifySegmentByLabelmap(vtkKSDLSegmentationNode* segmentationNode,
  const char* segmentID, vtkOrientedImageData* modifierLabelmap, ModificationMode modificationMode, bool bypassMasking)
{
  const int noExtent[6] = { 0, -1, 0, -1, 0, -1 };
  return this->modifySegmentByLabelmap(segmentationNode, segmentID, modifierLabelmap, modificationMode, noExtent,
    bypassMasking);
}

// All the other modify overloads end here, so this is the one place where an edit reaches the
// logic and where a failure is reported. A false result means the logic was absent or refused the
// edit. No undo state is saved on this path, so an effect that wants one calls saveStateForUndo()
// before it edits.
bool qTarnelSegmentEditorAbstractEffect::modifySegmentByLabelmap(vtkKSDLSegmentationNode* segmentationNode,
  const char* segmentID, vtkOrientedImageData* modifierLabelmap, ModificationMode modificationMode,
  const int modificationExtent[6], bool bypassMasking)
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  if (!d->SegmentEditorLogic)
  {
    return false;
  }
  // The logic takes the mode as a plain int, so the values of ModificationMode have to agree with
  // the ones the logic uses. The effect's per-segment flag travels along with each edit.
  if (d->SegmentEditorLogic->ModifySegmentByLabelmap(segmentationNode, segmentID, modifierLabelmap,
        static_cast<int>(modificationMode), modificationExtent, this->perSegment(), bypassMasking))
  {
    return true;
  }
  // The edit did not happen: the user is told, not only the log.
  const QString reason = QString::fromStdString(d->SegmentEditorLogic->GetLastModificationError());
  qWarning() << Q_FUNC_INFO << ": the segment was not changed:" << reason;
  qTarnelApplication* application = qTarnelApplication::application();
  // Without an application object there is no main window to attach a message to, so the log entry
  // above is the only report.
  if (!application)
  {
    return false;
  }
  QMessageBox* box = new QMessageBox(QMessageBox::Warning, tr("Segment not changed"),
    tr("The %1 effect could not change the segment: %2.").arg(this->name(), reason), QMessageBox::Ok,
    application->mainWindow());
  // The object name lets other code find this box among the children of the main window while it
  // is open.
  box->setObjectName("SegmentNotChangedMessage");
  qTarnelApplication::runModal(box);
  // runModal() has returned by now. Without the delete, the box would stay a child of the main
  // window and one more would pile up with each failed edit.
  delete box;
  return false;
}

//----------------------------------------------------------------------------
QCursor qTarnelSegmentEditorAbstractEffect::createCursor(qKSDLWidget* vtkNotUsed(viewWidget))
{
  // Builds one picture from two: the pointer image at the top and the effect's icon at the bottom,
  // both centred horizontally. Pointer and icon sizes are read from the images, so new artwork
  // needs no change here apart from the hotspot offset at the end.
  const QImage nullEffect(":Icons/NullEffect.png");
  const int nw = nullEffect.width();
  const int nh = nullEffect.height();
  const QIcon effectIcon = this->icon();
  if (effectIcon.isNull())
  {
    // With no icon the pointer image is the entire cursor, and its hotspot is the middle of the
    // top edge.
    return QCursor(QPixmap::fromImage(nullEffect), nw / 2, 0);
  }
  const QList<QSize> sizes = effectIcon.availableSizes();
  // An icon engine may list no sizes at all, in which case 16 by 16 is requested.
  const QSize size = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
  const QImage effectImage = effectIcon.pixmap(size, QIcon::Normal, QIcon::Off).toImage();
  // Measured on the resulting image because pixmap() may return another size than the one
  // requested.
  const int ew = effectImage.width();
  const int eh = effectImage.height();
  // The square must fit the wider image and both heights stacked. For a 20 by 20 pointer and a 16
  // by 16 icon, side is max(20, 16, 36) = 36 and center is 18. The pointer then starts at (8, 0)
  // and the icon at (10, 20), so they touch without overlapping.
  const int side = qMax(qMax(nw, ew), nh + eh);
  QImage cursorImage(side, side, QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels, so without this fill the area around the two pictures
  // would show garbage.
  cursorImage.fill(Qt::transparent);
  const int center = side / 2;
  {
    // The enclosing block ends the painter before the image is converted to a pixmap, so drawing
    // is finished and the image is no longer in use as a paint device.
    QPainter painter(&cursorImage);
    painter.drawImage(QPoint(center - nw / 2, 0), nullEffect);
    painter.drawImage(QPoint(center - ew / 2, side - eh), effectImage);
    painter.setPen(Qt::white);
    // A one-pixel outline drawn by drawRect() covers one row more than its height argument, hence
    // eh - 1: the bottom line falls on the last row of the image instead of just outside it.
    painter.drawRect(center - ew / 2, side - eh, ew, eh - 1);
  }
  // The hotspot lies 5 pixels right of the pointer image's left edge and 2 below its top. In the
  // example of a 20-pixel pointer in a 36-pixel square that is (18 - 10 + 5, 2) = (13, 2).
  return QCursor(QPixmap::fromImage(cursorImage), center - nw / 2 + 5, 2);
}

//----------------------------------------------------------------------------
bool qTarnelSegmentEditorAbstractEffect::processInteractionEvents(vtkRenderWindowInteractor*, unsigned long,
  qKSDLWidget*)
{
  return false;
}

void qTarnelSegmentEditorAbstractEffect::processViewNodeEvents(vtkKSDLAbstractViewNode*, unsigned long, qKSDLWidget*) {}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorAbstractEffect::interactionNodeModified(vtkKSDLInteractionNode* interactionNode)
{
  // Any mouse mode other than ViewTransform makes the effect ask to be deselected, so that it does
  // not compete for the same mouse events. A null node is ignored.
  if (interactionNode && interactionNode->GetCurrentInteractionMode() != vtkKSDLInteractionNode::ViewTransform)
  {
    this->selectEffect(QString());
  }
}

//----------------------------------------------------------------------------
QString qTarnelSegmentEditorAbstractEffect::name() const
{
  // An empty name is logged but still returned. It matters beyond display, because the name is the
  // prefix of the effect's parameter and reference keys.
  if (this->m_Name.isEmpty())
  {
    qCritical() << Q_FUNC_INFO << ": Empty effect name!";
  }
  return this->m_Name;
}

// The setter ignores its argument and logs. Changing the name at run time would change the key
// prefix, and values stored under the old one would no longer be found.
void qTarnelSegmentEditorAbstractEffect::setName(QString)
{
  qCritical() << Q_FUNC_INFO << ": Cannot set effect name by method, only in constructor!";
}

// Falls back to the name when no title was set, so an effect with a name needs no title of its
// own. The warning appears only if both are empty.
QString qTarnelSegmentEditorAbstractEffect::title() const
{
  if (!this->m_Title.isEmpty())
  {
    return this->m_Title;
  }
  if (!this->m_Name.isEmpty())
  {
    return this->m_Name;
  }
  qWarning() << Q_FUNC_INFO << ": Empty effect title!";
  return QString();
}

void qTarnelSegmentEditorAbstractEffect::setTitle(QString title)
{
  this->m_Title = title;
}

bool qTarnelSegmentEditorAbstractEffect::perSegment() const
{
  return this->m_PerSegment;
}

// Rejected like setName(): the flag keeps the value it got at construction, and
// modifySegmentByLabelmap() passes that value to the logic.
void qTarnelSegmentEditorAbstractEffect::setPerSegment(bool)
{
  qCritical() << Q_FUNC_INFO << ": Cannot set per-segment flag by method, only in constructor!";
}

bool qTarnelSegmentEditorAbstractEffect::requireSegments() const
{
  return this->m_RequireSegments;
}

void qTarnelSegmentEditorAbstractEffect::setRequireSegments(bool requireSegments)
{
  this->m_RequireSegments = requireSegments;
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorAbstractEffect::setCallbackSlots(QObject* receiver, const char* selectEffectSlot,
  const char* updateVolumeSlot, const char* saveStateForUndoSlot)
{
  // The connections are made by signature text, so a slot with the wrong parameters is noticed at
  // run time, not by the compiler. A failed volume connection shows up as null images from
  // updatedVolume(). Calling this twice with the same receiver connects twice, and each request
  // would then run its slot two times.
  Q_D(qTarnelSegmentEditorAbstractEffect);
  QObject::connect(d, SIGNAL(selectEffectSignal(QString)), receiver, selectEffectSlot);
  QObject::connect(d, SIGNAL(updateVolumeSignal(void*, bool&)), receiver, updateVolumeSlot);
  QObject::connect(d, SIGNAL(saveStateForUndoSignal()), receiver, saveStateForUndoSlot);
}

void qTarnelSegmentEditorAbstractEffect::setSegmentEditorLogic(vtkTarnelSegmentEditorLogic* segmentEditorLogic)
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  d->SegmentEditorLogic = segmentEditorLogic;
}

void qTarnelSegmentEditorAbstractEffect::setVolumes(vtkOrientedImageData* alignedSourceVolume,
  vtkOrientedImageData* modifierLabelmap, vtkOrientedImageData* maskLabelmap,
  vtkOrientedImageData* selectedSegmentLabelmap, vtkOrientedImageData* referenceGeometryImage)
{
  // Just stores the images; nothing is refreshed yet. Their content is brought up to date on
  // request, when one of the getters built on updatedVolume() is called.
  Q_D(qTarnelSegmentEditorAbstractEffect);
  d->AlignedSourceVolume = alignedSourceVolume;
  d->ModifierLabelmap = modifierLabelmap;
  d->MaskLabelmap = maskLabelmap;
  d->SelectedSegmentLabelmap = selectedSegmentLabelmap;
  d->ReferenceGeometryImage = referenceGeometryImage;
}

vtkKSDLSegmentEditorNode* qTarnelSegmentEditorAbstractEffect::parameterSetNode()
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  return d->ParameterSetNode;
}

void qTarnelSegmentEditorAbstractEffect::setParameterSetNode(vtkKSDLSegmentEditorNode* node)
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  d->ParameterSetNode = node;
}

// The scene is reached through the parameter set node, so it is null until such a node is set and
// has been added to a scene.
vtkKSDLScene* qTarnelSegmentEditorAbstractEffect::scene()
{
  vtkKSDLSegmentEditorNode* node = this->parameterSetNode();
  return node ? node->GetScene() : nullptr;
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorAbstractEffect::selectEffect(QString effectName)
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  // Only a request: the effect does not change its own state here. Whatever slot the host
  // connected does the switching.
  emit d->selectEffectSignal(effectName);
}

void qTarnelSegmentEditorAbstractEffect::saveStateForUndo()
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  // Has to be sent before the segment is changed, since a state saved afterwards would already
  // contain the edit.
  emit d->saveStateForUndoSignal();
}

vtkOrientedImageData* qTarnelSegmentEditorAbstractEffect::sourceVolumeImageData()
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  // May return null even when a source volume was set, namely when the host does not confirm the
  // refresh. Callers need to check the result each time.
  return d->updatedVolume(d->AlignedSourceVolume);
}

QString qTarnelSegmentEditorAbstractEffect::nonLinearPlacementError()
{
  vtkKSDLSegmentEditorNode* node = this->parameterSetNode();
  return node ? QString::fromStdString(vtkTarnelSegmentEditorLogic::GetNonLinearPlacementError(
                  node->GetSegmentationNode(), node->GetSourceVolumeNode()))
              : QString();
}

vtkOrientedImageData* qTarnelSegmentEditorAbstractEffect::masterVolumeImageData()
{
  qWarning() << "qTarnelSegmentEditorAbstractEffect::masterVolumeImageData() method is deprecated, use "
                "sourceVolumeImageData method instead";
  return this->sourceVolumeImageData();
}

vtkOrientedImageData* qTarnelSegmentEditorAbstractEffect::defaultModifierLabelmap()
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  // Goes through the host's refresh first, unlike modifierLabelmap(), which hands out the same
  // image as it stands.
  return d->updatedVolume(d->ModifierLabelmap);
}

vtkOrientedImageData* qTarnelSegmentEditorAbstractEffect::modifierLabelmap()
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  // No signal is sent, so the host gets no chance to alter the image. This suits code that has
  // already begun writing its modification and wants to go on with it.
  return d->ModifierLabelmap;
}

vtkOrientedImageData* qTarnelSegmentEditorAbstractEffect::maskLabelmap()
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  return d->updatedVolume(d->MaskLabelmap);
}

vtkOrientedImageData* qTarnelSegmentEditorAbstractEffect::selectedSegmentLabelmap()
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  return d->updatedVolume(d->SelectedSegmentLabelmap);
}

vtkOrientedImageData* qTarnelSegmentEditorAbstractEffect::referenceGeometryImage()
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  return d->updatedVolume(d->ReferenceGeometryImage);
}

//----------------------------------------------------------------------------
QString qTarnelSegmentEditorAbstractEffect::parameter(QString name)
{
  // Looks for the effect's own value first and then for the common one. For an effect named
  // "Paint" and the parameter "Size" the keys are "Paint.Size" and then "Size", so an effect value
  // hides the shared one. With no node the result is an empty string without a log entry; a
  // missing key is logged.
  vtkKSDLSegmentEditorNode* node = this->parameterSetNode();
  if (!node)
  {
    return QString();
  }
  const QByteArray effectKey = QString("%1.%2").arg(this->m_Name, name).toUtf8();
  if (const char* value = node->GetAttribute(effectKey.constData()))
  {
    return QString::fromUtf8(value);
  }
  if (const char* value = node->GetAttribute(name.toUtf8().constData()))
  {
    return QString::fromUtf8(value);
  }
  qCritical() << Q_FUNC_INFO << ": Parameter named " << name << " cannot be found for effect " << this->m_Name;
  return QString();
}

int qTarnelSegmentEditorAbstractEffect::integerParameter(QString name)
{
  // Checked here so that a missing node gives a quiet 0 instead of a conversion error on the empty
  // text that parameter() returns.
  if (!this->parameterSetNode())
  {
    return 0;
  }
  bool ok = false;
  const int value = this->parameter(name).toInt(&ok);
  // A text such as "12.5" does not convert to int and yields 0, so 0 alone does not tell a stored
  // zero from a failure. A parameter that does not exist is logged twice, once by parameter() and
  // once here.
  if (!ok)
  {
    qCritical() << Q_FUNC_INFO << ": Parameter named " << name << " cannot be converted to integer!";
    return 0;
  }
  return value;
}

double qTarnelSegmentEditorAbstractEffect::doubleParameter(QString name)
{
  if (!this->parameterSetNode())
  {
    return 0.0;
  }
  bool ok = false;
  const double value = this->parameter(name).toDouble(&ok);
  // An empty or non-numeric text gives 0.0 and a log entry, the same value as a stored zero.
  if (!ok)
  {
    qCritical() << Q_FUNC_INFO << ": Parameter named " << name << " cannot be converted to floating point number!";
    return 0.0;
  }
  return value;
}

vtkKSDLNode* qTarnelSegmentEditorAbstractEffect::nodeReference(QString name)
{
  vtkKSDLSegmentEditorNode* node = this->parameterSetNode();
  if (!node)
  {
    return nullptr;
  }
  // Same order as parameter(): the role with the effect's prefix wins over the common role. A
  // missing reference is an ordinary outcome here and returns null without being logged.
  const QByteArray effectRole = QString("%1.%2").arg(this->m_Name, name).toUtf8();
  if (vtkKSDLNode* referenced = node->GetNodeReference(effectRole.constData()))
  {
    return referenced;
  }
  return node->GetNodeReference(name.toUtf8().constData());
}

void qTarnelSegmentEditorAbstractEffect::setParameter(QString name, QString value)
{
  if (!this->parameterSetNode())
  {
    qCritical() << Q_FUNC_INFO << ":" << ParameterSetNodeMissing << this->m_Name;
    return;
  }
  // Adding the prefix is all that separates an effect parameter from a common one. The comparison,
  // the write and the event are shared.
  this->setCommonParameter(QString("%1.%2").arg(this->m_Name, name), value);
}

void qTarnelSegmentEditorAbstractEffect::setParameter(QString name, int value)
{
  this->setParameter(name, QString::number(value));
}

void qTarnelSegmentEditorAbstractEffect::setParameter(QString name, double value)
{
  // Goes through ParameterText() because QString::number() would keep six significant digits and
  // alter the value.
  this->setParameter(name, ParameterText(value));
}

void qTarnelSegmentEditorAbstractEffect::setCommonParameter(QString name, QString value)
{
  vtkKSDLSegmentEditorNode* node = this->parameterSetNode();
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ":" << ParameterSetNodeMissing << this->m_Name;
    return;
  }
  const QByteArray key = name.toUtf8();
  const QByteArray text = value.toUtf8();
  const char* oldValue = node->GetAttribute(key.constData());
  // Writing the value that is already there must not raise an event; otherwise a GUI update that
  // writes back what it has just read could trigger itself again. An empty value for a key that
  // does not exist also counts as unchanged, while an empty value over a stored "5" is written.
  if ((!oldValue && value.isEmpty()) || (oldValue && text == oldValue))
  {
    return;
  }
  // The node's general modified event is held back around SetAttribute(), so observers get the
  // specific EffectParameterModified event for this change. The earlier flag is put back instead
  // of a plain 0, because a caller may have switched events off itself and still rely on that.
  const int wasDisabled = node->GetDisableModifiedEvent();
  node->SetDisableModifiedEvent(1);
  node->SetAttribute(key.constData(), text.constData());
  node->SetDisableModifiedEvent(wasDisabled);
  node->InvokeCustomModifiedEvent(vtkKSDLSegmentEditorNode::EffectParameterModified);
}

void qTarnelSegmentEditorAbstractEffect::setCommonParameter(QString name, int value)
{
  this->setCommonParameter(name, QString::number(value));
}

void qTarnelSegmentEditorAbstractEffect::setCommonParameter(QString name, double value)
{
  this->setCommonParameter(name, ParameterText(value));
}

bool qTarnelSegmentEditorAbstractEffect::parameterDefined(QString name)
{
  vtkKSDLSegmentEditorNode* node = this->parameterSetNode();
  if (!node)
  {
    return false;
  }
  // Looks at the prefixed key alone, whereas parameter() also accepts the common key. A parameter
  // can thus be readable and still count as undefined for this effect.
  const char* value = node->GetAttribute(QString("%1.%2").arg(this->m_Name, name).toUtf8().constData());
  // An attribute that exists but is empty counts as undefined, so a default will replace it.
  return value && *value;
}

bool qTarnelSegmentEditorAbstractEffect::commonParameterDefined(QString name)
{
  vtkKSDLSegmentEditorNode* node = this->parameterSetNode();
  if (!node)
  {
    return false;
  }
  const char* value = node->GetAttribute(name.toUtf8().constData());
  return value && *value;
}

void qTarnelSegmentEditorAbstractEffect::setParameterDefault(QString name, QString value)
{
  // If only the common key "Size" has a value, an effect "Paint" still writes its default to
  // "Paint.Size", and parameter() returns that one from then on. For a shared setting use
  // setCommonParameterDefault(). Without a node the check is false as well, so setParameter() logs
  // the error.
  if (!this->parameterDefined(name))
  {
    this->setParameter(name, value);
  }
}

void qTarnelSegmentEditorAbstractEffect::setParameterDefault(QString name, int value)
{
  if (!this->parameterDefined(name))
  {
    this->setParameter(name, value);
  }
}

void qTarnelSegmentEditorAbstractEffect::setParameterDefault(QString name, double value)
{
  if (!this->parameterDefined(name))
  {
    this->setParameter(name, value);
  }
}

void qTarnelSegmentEditorAbstractEffect::setCommonParameterDefault(QString name, QString value)
{
  // Common keys carry no effect prefix, so effects working on the same node share them: the first
  // default written stays, and later ones find the key defined and leave it alone.
  if (!this->commonParameterDefined(name))
  {
    this->setCommonParameter(name, value);
  }
}

void qTarnelSegmentEditorAbstractEffect::setCommonParameterDefault(QString name, int value)
{
  if (!this->commonParameterDefined(name))
  {
    this->setCommonParameter(name, value);
  }
}

void qTarnelSegmentEditorAbstractEffect::setCommonParameterDefault(QString name, double value)
{
  if (!this->commonParameterDefined(name))
  {
    this->setCommonParameter(name, value);
  }
}

void qTarnelSegmentEditorAbstractEffect::setNodeReference(QString name, vtkKSDLNode* node)
{
  if (!this->parameterSetNode())
  {
    qCritical() << Q_FUNC_INFO << ":" << ParameterSetNodeMissing << this->m_Name;
    return;
  }
  this->setCommonNodeReference(QString("%1.%2").arg(this->m_Name, name), node);
}

void qTarnelSegmentEditorAbstractEffect::setCommonNodeReference(QString name, vtkKSDLNode* node)
{
  vtkKSDLSegmentEditorNode* parameterNode = this->parameterSetNode();
  if (!parameterNode)
  {
    qCritical() << Q_FUNC_INFO << ":" << ParameterSetNodeMissing << this->m_Name;
    return;
  }
  const QByteArray role = name.toUtf8();
  // Compares the referenced node itself, so setting the same node again, or null where nothing is
  // referenced, raises no event.
  if (parameterNode->GetNodeReference(role.constData()) == node)
  {
    return;
  }
  // The reference is stored by ID, and a null node is passed on as a null ID.
  parameterNode->SetNodeReferenceID(role.constData(), node ? node->GetID() : nullptr);
  parameterNode->InvokeCustomModifiedEvent(vtkKSDLSegmentEditorNode::EffectParameterModified);
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorAbstractEffect::applyImageMask(vtkOrientedImageData* input, vtkOrientedImageData* mask,
  double fillValue, bool notMask)
{
  vtkOrientedImageDataResample::ApplyImageMask(input, mask, fillValue, notMask);
}

//----------------------------------------------------------------------------
int qTarnelSegmentEditorAbstractEffect::confirmCurrentSegmentVisible()
{
  // Asks before an edit of a segment the user cannot see. Callers must stop only on NotConfirmed;
  // the two confirmed results differ in whether this call put the question to the user.
  vtkKSDLSegmentEditorNode* node = this->parameterSetNode();
  vtkKSDLSegmentationNode* segmentationNode = node ? node->GetSegmentationNode() : nullptr;
  const char* segmentID = node ? node->GetSelectedSegmentID() : nullptr;
  if (!segmentationNode || !segmentID || !*segmentID)
  {
    return ConfirmedWithoutDialog;
  }
  vtkSegmentation* segmentation = segmentationNode->GetSegmentation();
  vtkSegment* segment = segmentation ? segmentation->GetSegment(segmentID) : nullptr;
  // Holds the segment for which the user last answered No, so the question does not return with
  // every edit. Only one is remembered: a No for a second segment replaces the first, which is
  // then asked about again. An ID that matches no segment gives null here and also passes when
  // nothing is remembered.
  if (segment == this->m_ConfirmedHiddenSegment.GetPointer())
  {
    return ConfirmedWithoutDialog;
  }
  for (int n = 0; n < segmentationNode->GetNumberOfDisplayNodes(); ++n)
  {
    vtkKSDLSegmentationDisplayNode* displayNode =
      vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentationNode->GetNthDisplayNode(n));
    // Being shown by one display node is enough, but that node must be visible as a whole and also
    // show this segment.
    if (displayNode && displayNode->GetVisibility() && displayNode->GetSegmentVisibility(segmentID))
    {
      return ConfirmedWithoutDialog;
    }
  }

  QWidget* parent = qTarnelApplication::application() ? qTarnelApplication::application()->mainWindow() : nullptr;
  ctkMessageBox* confirmBox = new ctkMessageBox(parent);
  // The box deletes itself when exec() finishes, so it is not deleted by hand and must not be used
  // after that call.
  confirmBox->setAttribute(Qt::WA_DeleteOnClose);
  confirmBox->setWindowTitle(tr("Operate on invisible segment?"));
  confirmBox->setText(tr("The currently selected segment is hidden. Would you like to make it visible?"));
  confirmBox->addButton(QMessageBox::Yes);
  confirmBox->addButton(QMessageBox::No);
  confirmBox->addButton(QMessageBox::Cancel);
  confirmBox->setDontShowAgainVisible(true);
  confirmBox->setDontShowAgainSettingsKey("Segmentations/ConfirmEditHiddenSegment");
  confirmBox->setIcon(QMessageBox::Question);
  // Read before exec(), because the box may store the new answer under this same key, and reading
  // afterwards would make a first answer look like an old one. The value -1 means no answer was
  // saved.
  const int savedAnswer = QSettings().value(confirmBox->dontShowAgainSettingsKey(), -1).toInt();
  const int answer = confirmBox->exec();
  if (answer == QMessageBox::Yes)
  {
    // Both flags are set because the visibility test above requires both. Only the segmentation's
    // main display node is changed; if it is of another type nothing is shown, yet the edit still
    // counts as confirmed.
    vtkKSDLSegmentationDisplayNode* displayNode =
      vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentationNode->GetDisplayNode());
    if (displayNode)
    {
      displayNode->SetVisibility(true);
      displayNode->SetSegmentVisibility(segmentID, true);
    }
  }
  else if (answer == QMessageBox::Cancel)
  {
    return NotConfirmed;
  }
  else
  {
    // Neither Yes nor Cancel: the user goes on with the hidden segment, and it is remembered for
    // the check at the top.
    this->m_ConfirmedHiddenSegment = segment;
  }
  // A user who answers Yes and ticks the "don't show again" box gets ConfirmedWithDialog this
  // time, since savedAnswer was still -1. On the next hidden segment the stored answer is found,
  // and the result is ConfirmedWithoutDialog.
  return savedAnswer == -1 ? ConfirmedWithDialog : ConfirmedWithoutDialog;
}

//----------------------------------------------------------------------------
QFrame* qTarnelSegmentEditorAbstractEffect::optionsFrame()
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  return d->OptionsFrame;
}

QFormLayout* qTarnelSegmentEditorAbstractEffect::optionsLayout()
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  // Returns null if the frame's layout is no longer the form layout installed by the private
  // constructor; the methods that add rows use the result unchecked.
  return qobject_cast<QFormLayout*>(d->OptionsFrame->layout());
}

void qTarnelSegmentEditorAbstractEffect::addOptionsWidget(QWidget* newOptionsWidget)
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  // The frame becomes the owner, so the widget is destroyed with the effect's panel. Any size
  // policy the caller chose is overwritten on the next line.
  newOptionsWidget->setParent(d->OptionsFrame);
  newOptionsWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
  this->optionsLayout()->addRow(newOptionsWidget);
}

void qTarnelSegmentEditorAbstractEffect::addOptionsWidget(QLayout* newOptionsWidget)
{
  // Widgets inside a layout keep the size policies they came with, unlike a widget added directly.
  this->optionsLayout()->addRow(newOptionsWidget);
}

QLabel* qTarnelSegmentEditorAbstractEffect::addLabeledOptionsWidget(QString label, QWidget* newOptionsWidget)
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  // The label is returned so that the caller can change or hide it together with its control. It
  // belongs to the frame once the row is added, so the caller must not delete it.
  QLabel* labelWidget = new QLabel(label);
  newOptionsWidget->setParent(d->OptionsFrame);
  newOptionsWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
  this->optionsLayout()->addRow(labelWidget, newOptionsWidget);
  return labelWidget;
}

QLabel* qTarnelSegmentEditorAbstractEffect::addLabeledOptionsWidget(QString label, QLayout* newOptionsWidget)
{
  QLabel* labelWidget = new QLabel(label);
  // A horizontal layout is one row high and keeps the default label alignment. Other layouts may
  // be several rows high, so their label is moved to the top to stand beside the first row.
  if (!qobject_cast<QHBoxLayout*>(newOptionsWidget))
  {
    labelWidget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  this->optionsLayout()->addRow(labelWidget, newOptionsWidget);
  return labelWidget;
}

//----------------------------------------------------------------------------
vtkRenderWindow* qTarnelSegmentEditorAbstractEffect::renderWindow(qKSDLWidget* viewWidget)
{
  // No widget is a quiet null, while a widget of an unsupported type is logged as an error, since
  // it points to a mistake in the calling code.
  if (!viewWidget)
  {
    return nullptr;
  }
  if (!qobject_cast<qKSDLSliceWidget*>(viewWidget) && !qobject_cast<qKSDLThreeDWidget*>(viewWidget))
  {
    qCritical() << Q_FUNC_INFO << ": Unsupported view widget type!";
    return nullptr;
  }
  ctkVTKAbstractView* view = ViewOf(viewWidget);
  return view ? view->renderWindow() : nullptr;
}

vtkRenderer* qTarnelSegmentEditorAbstractEffect::renderer(qKSDLWidget* viewWidget)
{
  vtkRenderWindow* window = renderWindow(viewWidget);
  if (!window || !window->GetRenderers())
  {
    return nullptr;
  }
  // Takes the first renderer of the window. An empty collection gives null, which SafeDownCast()
  // passes through, so callers have one null case to handle.
  return vtkRenderer::SafeDownCast(window->GetRenderers()->GetItemAsObject(0));
}

vtkKSDLAbstractViewNode* qTarnelSegmentEditorAbstractEffect::viewNode(qKSDLWidget* viewWidget)
{
  if (!viewWidget)
  {
    return nullptr;
  }
  if (qKSDLSliceWidget* sliceWidget = qobject_cast<qKSDLSliceWidget*>(viewWidget))
  {
    // A slice widget's node is reached through its slice logic and is null when that logic is
    // missing; a 3D widget supplies its node directly.
    return sliceNode(sliceWidget);
  }
  if (qKSDLThreeDWidget* threeDWidget = qobject_cast<qKSDLThreeDWidget*>(viewWidget))
  {
    return threeDWidget->ksdlAbstractViewNode();
  }
  qCritical() << Q_FUNC_INFO << ": Unsupported view widget type!";
  return nullptr;
}

vtkKSDLSliceNode* qTarnelSegmentEditorAbstractEffect::sliceNode(qKSDLSliceWidget* sliceWidget)
{
  if (!sliceWidget || !sliceWidget->sliceLogic())
  {
    return nullptr;
  }
  return sliceWidget->sliceLogic()->GetSliceNode();
}

void qTarnelSegmentEditorAbstractEffect::addActor2D(qKSDLWidget* viewWidget, vtkActor2D* actor)
{
  vtkRenderer* viewRenderer = renderer(viewWidget);
  if (!viewRenderer)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get renderer for view widget";
    return;
  }
  // The actor shows up with the next scheduled render, not on return. The same effect must take it
  // out again with removeActor2D() on the same widget, because no list of added actors is kept
  // here.
  viewRenderer->AddViewProp(actor);
  scheduleRender(viewWidget);
}

void qTarnelSegmentEditorAbstractEffect::removeActor2D(qKSDLWidget* viewWidget, vtkActor2D* actor)
{
  vtkRenderer* viewRenderer = renderer(viewWidget);
  if (!viewRenderer)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get renderer for view widget";
    return;
  }
  viewRenderer->RemoveViewProp(actor);
  scheduleRender(viewWidget);
}

void qTarnelSegmentEditorAbstractEffect::addActor3D(qKSDLWidget* viewWidget, vtkProp3D* actor)
{
  vtkRenderer* viewRenderer = renderer(viewWidget);
  if (!viewRenderer)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get renderer for view widget";
    return;
  }
  viewRenderer->AddViewProp(actor);
  scheduleRender(viewWidget);
}

void qTarnelSegmentEditorAbstractEffect::removeActor3D(qKSDLWidget* viewWidget, vtkProp3D* actor)
{
  vtkRenderer* viewRenderer = renderer(viewWidget);
  if (!viewRenderer)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get renderer for view widget";
    return;
  }
  viewRenderer->RemoveActor(actor);
  scheduleRender(viewWidget);
}

void qTarnelSegmentEditorAbstractEffect::scheduleRender(qKSDLWidget* viewWidget)
{
  if (ctkVTKAbstractView* view = ViewOf(viewWidget))
  {
    // Requests are gathered by the view, so several actor changes in a row need not cost a render
    // each. forceRender() is for the case where the picture must be up to date on return.
    view->scheduleRender();
  }
}

void qTarnelSegmentEditorAbstractEffect::forceRender(qKSDLWidget* viewWidget)
{
  if (ctkVTKAbstractView* view = ViewOf(viewWidget))
  {
    view->forceRender();
  }
}

void qTarnelSegmentEditorAbstractEffect::cursorOff(qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  if (!viewWidget)
  {
    return;
  }
  // The cursor has to be saved before the blank one is set. There is one saved cursor per effect,
  // not one per view, so a cursorOff() on a second view overwrites what was saved for the first.
  d->SavedCursor = viewWidget->cursor();
  SetDefaultViewCursor(viewWidget, QCursor(Qt::BlankCursor));
}

void qTarnelSegmentEditorAbstractEffect::cursorOn(qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  // Restores what the last cursorOff() saved, so it is meant to follow such a call on the same
  // widget.
  SetDefaultViewCursor(viewWidget, d->SavedCursor);
}

double qTarnelSegmentEditorAbstractEffect::sliceSpacing(qKSDLSliceWidget* sliceWidget)
{
  vtkKSDLSliceLogic* sliceLogic = sliceWidget ? sliceWidget->sliceLogic() : nullptr;
  // A missing widget, logic or node is passed on as null, which leaves the choice of a fallback
  // spacing to the segment editor logic.
  return vtkTarnelSegmentEditorLogic::GetSliceSpacing(sliceLogic ? sliceLogic->GetSliceNode() : nullptr, sliceLogic);
}

bool qTarnelSegmentEditorAbstractEffect::segmentationDisplayableInView(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qTarnelSegmentEditorAbstractEffect);
  // Without the logic nothing can be decided, and the answer is false, the same as for a view that
  // cannot show the segmentation.
  return d->SegmentEditorLogic ? d->SegmentEditorLogic->IsSegmentationDisplayableInView(viewNode) : false;
}

//----------------------------------------------------------------------------
QPoint qTarnelSegmentEditorAbstractEffect::rasToXy(double ras[3], qKSDLSliceWidget* sliceWidget)
{
  // Zeroed first, so the returned point is defined even if the conversion writes nothing.
  int xy[2] = { 0, 0 };
  vtkTarnelSegmentEditorLogic::RasToXy(ras, sliceNode(sliceWidget), xy);
  return QPoint(xy[0], xy[1]);
}

QPoint qTarnelSegmentEditorAbstractEffect::rasToXy(QVector3D rasVector, qKSDLSliceWidget* sliceWidget)
{
  double ras[3] = { rasVector.x(), rasVector.y(), rasVector.z() };
  return rasToXy(ras, sliceWidget);
}

void qTarnelSegmentEditorAbstractEffect::xyzToRas(double inputXyz[3], double outputRas[3],
  qKSDLSliceWidget* sliceWidget)
{
  vtkTarnelSegmentEditorLogic::XyzToRas(inputXyz, outputRas, sliceNode(sliceWidget));
}

QVector3D qTarnelSegmentEditorAbstractEffect::xyzToRas(QVector3D inputXyzVector, qKSDLSliceWidget* sliceWidget)
{
  double xyz[3] = { inputXyzVector.x(), inputXyzVector.y(), inputXyzVector.z() };
  double ras[3] = { 0.0, 0.0, 0.0 };
  xyzToRas(xyz, ras, sliceWidget);
  // QVector3D stores floats, so about seven significant digits survive: 123.456789 comes back as
  // roughly 123.456787. Use the array overload where full double precision matters.
  return QVector3D(ras[0], ras[1], ras[2]);
}

void qTarnelSegmentEditorAbstractEffect::xyToRas(QPoint xy, double outputRas[3], qKSDLSliceWidget* sliceWidget)
{
  // A view position has no third coordinate, so 0 is supplied. The pointer position (120, 80) is
  // converted as (120, 80, 0).
  double xyz[3] = { double(xy.x()), double(xy.y()), 0.0 };
  xyzToRas(xyz, outputRas, sliceWidget);
}

void qTarnelSegmentEditorAbstractEffect::xyToRas(double xy[2], double outputRas[3], qKSDLSliceWidget* sliceWidget)
{
  double xyz[3] = { xy[0], xy[1], 0.0 };
  xyzToRas(xyz, outputRas, sliceWidget);
}

QVector3D qTarnelSegmentEditorAbstractEffect::xyToRas(QPoint xy, qKSDLSliceWidget* sliceWidget)
{
  double ras[3] = { 0.0, 0.0, 0.0 };
  xyToRas(xy, ras, sliceWidget);
  return QVector3D(ras[0], ras[1], ras[2]);
}

void qTarnelSegmentEditorAbstractEffect::xyzToIjk(double inputXyz[3], int outputIjk[3], qKSDLSliceWidget* sliceWidget,
  vtkOrientedImageData* image, vtkKSDLTransformNode* parentTransformNode)
{
  // The IJK result belongs to the given image, so indices obtained with one image must not be used
  // on another with a different geometry. All the other IJK overloads end in this call.
  vtkTarnelSegmentEditorLogic::XyzToIjk(inputXyz, outputIjk, sliceNode(sliceWidget), image, parentTransformNode);
}

QVector3D qTarnelSegmentEditorAbstractEffect::xyzToIjk(QVector3D inputXyzVector, qKSDLSliceWidget* sliceWidget,
  vtkOrientedImageData* image, vtkKSDLTransformNode* parentTransformNode)
{
  double xyz[3] = { inputXyzVector.x(), inputXyzVector.y(), inputXyzVector.z() };
  int ijk[3] = { 0, 0, 0 };
  xyzToIjk(xyz, ijk, sliceWidget, image, parentTransformNode);
  // The indices travel as floats, which hold whole numbers exactly up to 16777216, far beyond
  // usual image dimensions. They can be cast back to int without rounding.
  return QVector3D(ijk[0], ijk[1], ijk[2]);
}

void qTarnelSegmentEditorAbstractEffect::xyToIjk(QPoint xy, int outputIjk[3], qKSDLSliceWidget* sliceWidget,
  vtkOrientedImageData* image, vtkKSDLTransformNode* parentTransformNode)
{
  double xyz[3] = { double(xy.x()), double(xy.y()), 0.0 };
  xyzToIjk(xyz, outputIjk, sliceWidget, image, parentTransformNode);
}

void qTarnelSegmentEditorAbstractEffect::xyToIjk(double xy[2], int outputIjk[3], qKSDLSliceWidget* sliceWidget,
  vtkOrientedImageData* image, vtkKSDLTransformNode* parentTransformNode)
{
  // Accepts fractional view positions, which the QPoint overload cannot carry: 10.5 stays 10.5 on
  // the way into the conversion.
  double xyz[3] = { xy[0], xy[1], 0.0 };
  xyzToIjk(xyz, outputIjk, sliceWidget, image, parentTransformNode);
}

QVector3D qTarnelSegmentEditorAbstractEffect::xyToIjk(QPoint xy, qKSDLSliceWidget* sliceWidget,
  vtkOrientedImageData* image, vtkKSDLTransformNode* parentTransformNode)
{
  int ijk[3] = { 0, 0, 0 };
  xyToIjk(xy, ijk, sliceWidget, image, parentTransformNode);
  return QVector3D(ijk[0], ijk[1], ijk[2]);
}
