/*
 * Keeps a checkable button and its menu in step with a segmentation's closed surface and the
 * parameters used to make it. Those parameters live as text in the segmentation's converter; the
 * button itself stores just the node, held weakly, and the lock flag. State flows to the widgets
 * through updateWidgetFromKSDL, which blocks their signals so that showing a value does not count
 * as user input. User input flows the other way through the on... slots, which compare the request
 * with the stored text first, because writing a parameter converts an existing surface again and
 * can be slow.
 */
#include "qKSDLSegmentationShow3DButton.h"

#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkBinaryLabelmapToClosedSurfaceConversionRule.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>

#include <ctkSliderWidget.h>

#include <vtkCommand.h>
#include <vtkWeakPointer.h>

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QMenu>
#include <QSignalBlocker>
#include <QVariant>
#include <QWidgetAction>

#include <cmath>
#include <string>

namespace
{
using Rule = vtkBinaryLabelmapToClosedSurfaceConversionRule;
// Representation names are lookup keys of the segmentation and not display text, so they must not
// be translated.
const char* const ClosedSurface = "Closed surface";
const char* const BinaryLabelmap = "Binary labelmap";

// Requires a segmentation; callers check for null beforehand.
std::string Parameter(vtkSegmentation* segmentation, const char* name)
{
  return segmentation->GetConverter()->GetConversionParameter(name);
}

/// Text that is not a number reads as 0, like QString::toDouble.
double SmoothingFactor(vtkSegmentation* segmentation)
{
  return QString::fromStdString(Parameter(segmentation, Rule::GetSmoothingFactorParameterName())).toDouble();
}

// The converter stores parameters as text, so a method's enumerator is written and compared as its
// decimal digits.
std::string MethodText(int method)
{
  return std::to_string(method);
}
} // namespace

//----------------------------------------------------------------------------
class qKSDLSegmentationShow3DButtonPrivate
{
  Q_DECLARE_PUBLIC(qKSDLSegmentationShow3DButton);

protected:
  qKSDLSegmentationShow3DButton* const q_ptr;

public:
  explicit qKSDLSegmentationShow3DButtonPrivate(qKSDLSegmentationShow3DButton& object)
    : q_ptr(&object)
  {
  }
  void init();
  // Null when no node was set and also when the node has since been deleted, so one test of the
  // result covers both cases for the slots.
  vtkSegmentation* segmentation() const
  {
    return this->SegmentationNode ? this->SegmentationNode->GetSegmentation() : nullptr;
  }
  /// Writes one conversion parameter and re-creates an existing closed
  /// surface with it, in one modification of the node; false without a
  /// segmentation.
  bool setConversionParameter(const char* name, const std::string& value);
  // These three wrappers turn a typed value into the text of one parameter and return what
  // setConversionParameter returns.
  bool setSurfaceSmoothingFactor(double factor);
  bool setConversionMethod(const std::string& method);
  bool setInternalSmoothing(int enabled);

  QAction* SurfaceSmoothingEnabledAction = nullptr;
  QAction* SurfaceNetsEnabledAction = nullptr;
  QAction* SurfaceNetsSmoothingEnabledAction = nullptr;
  ctkSliderWidget* SurfaceSmoothingFactorSlider = nullptr;
  // Kept apart from the enabled state, which also depends on the segmentation and is worked out
  // anew in updateWidgetFromKSDL.
  bool Locked = false;
  vtkWeakPointer<vtkKSDLSegmentationNode> SegmentationNode;
};

// Creates the menu with default values and connects the signals last, so that setting the slider
// to 0.5 here does not reach a slot. The button starts disabled until updateWidgetFromKSDL finds
// something to show.
void qKSDLSegmentationShow3DButtonPrivate::init()
{
  Q_Q(qKSDLSegmentationShow3DButton);
  q->setIcon(QIcon(":/Icons/MakeModel.png"));
  q->setText(qKSDLSegmentationShow3DButton::tr("Show 3D"));
  q->setCheckable(true);
  q->setEnabled(false);

  QMenu* menu = new QMenu(qKSDLSegmentationShow3DButton::tr("Show 3D"), q);
  q->setMenu(menu);

  this->SurfaceSmoothingEnabledAction = new QAction(qKSDLSegmentationShow3DButton::tr("Surface smoothing"), menu);
  this->SurfaceSmoothingEnabledAction->setToolTip(qKSDLSegmentationShow3DButton::tr(
    "Apply smoothing when converting binary labelmap to closed surface representation."));
  this->SurfaceSmoothingEnabledAction->setCheckable(true);
  menu->addAction(this->SurfaceSmoothingEnabledAction);

  QMenu* factorMenu = new QMenu(qKSDLSegmentationShow3DButton::tr("Smoothing factor"), menu);
  factorMenu->setObjectName("surfaceSmoothingFactorMenu");
  this->SurfaceSmoothingFactorSlider = new ctkSliderWidget(factorMenu);
  this->SurfaceSmoothingFactorSlider->setToolTip(qKSDLSegmentationShow3DButton::tr(
    "Higher value means stronger smoothing during closed surface representation conversion."));
  this->SurfaceSmoothingFactorSlider->setDecimals(2);
  // The slider deals in magnitudes from 0 to 1. Whether smoothing is on is carried by the sign of
  // the stored factor, which the slider cannot express.
  this->SurfaceSmoothingFactorSlider->setRange(0.0, 1.0);
  this->SurfaceSmoothingFactorSlider->setSingleStep(0.1);
  this->SurfaceSmoothingFactorSlider->setValue(0.5);
  // Without tracking, valueChanged arrives when the handle is released and not at each step of a
  // drag. Each such signal can convert the surface again, so tracking would make dragging very
  // slow.
  this->SurfaceSmoothingFactorSlider->setTracking(false);
  QWidgetAction* factorAction = new QWidgetAction(factorMenu);
  factorAction->setCheckable(true);
  // The action takes ownership of the slider, which is how a widget can sit inside a menu.
  factorAction->setDefaultWidget(this->SurfaceSmoothingFactorSlider);
  factorMenu->addAction(factorAction);
  menu->addMenu(factorMenu);

  QMenu* experimentalMenu = new QMenu(qKSDLSegmentationShow3DButton::tr("Experimental"), menu);
  experimentalMenu->setObjectName("show3DExperimentalMenu");
  this->SurfaceNetsEnabledAction =
    new QAction(qKSDLSegmentationShow3DButton::tr("Use Surface Nets (fast)"), experimentalMenu);
  this->SurfaceNetsEnabledAction->setToolTip(qKSDLSegmentationShow3DButton::tr(
    "Create closed surface using surface nets. By default, flying edges is used. Surface nets are more performant."));
  this->SurfaceNetsEnabledAction->setCheckable(true);
  experimentalMenu->addAction(this->SurfaceNetsEnabledAction);
  this->SurfaceNetsSmoothingEnabledAction =
    new QAction(qKSDLSegmentationShow3DButton::tr("Use Surface Nets Smoothing (faster)"), experimentalMenu);
  this->SurfaceNetsSmoothingEnabledAction->setToolTip(qKSDLSegmentationShow3DButton::tr(
    "Use surface nets internal smoothing (more performant). vtkWindowedSincPolyDataFilter is used by default."));
  this->SurfaceNetsSmoothingEnabledAction->setCheckable(true);
  experimentalMenu->addAction(this->SurfaceNetsSmoothingEnabledAction);
  menu->addMenu(experimentalMenu);

  QObject::connect(q, SIGNAL(toggled(bool)), q, SLOT(onToggled(bool)));
  QObject::connect(this->SurfaceSmoothingEnabledAction, SIGNAL(toggled(bool)), q,
    SLOT(onEnableSurfaceSmoothingToggled(bool)));
  QObject::connect(this->SurfaceSmoothingFactorSlider, SIGNAL(valueChanged(double)), q,
    SLOT(onSurfaceSmoothingFactorChanged(double)));
  QObject::connect(this->SurfaceNetsEnabledAction, SIGNAL(toggled(bool)), q, SLOT(onEnableSurfaceNetsToggled(bool)));
  QObject::connect(this->SurfaceNetsSmoothingEnabledAction, SIGNAL(toggled(bool)), q,
    SLOT(onEnableSurfaceNetsSmoothingToggled(bool)));
}

bool qKSDLSegmentationShow3DButtonPrivate::setConversionParameter(const char* name, const std::string& value)
{
  vtkSegmentation* segmentation = this->segmentation();
  if (!segmentation)
  {
    return false;
  }
  // Holds back the node's modified events until the function returns, so observers see the new
  // parameter and the new surface together.
  KSDLNodeModifyBlocker blocker(this->SegmentationNode);
  segmentation->GetConverter()->SetConversionParameter(name, value, "");
  // Without a surface the parameter is just stored, and takes effect the next time one is created.
  if (segmentation->ContainsRepresentation(ClosedSurface))
  {
    QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    // Passes true where onToggled passes false: the surface already exists here and has to be
    // converted afresh for the new parameter to show.
    segmentation->CreateRepresentation(ClosedSurface, true);
    this->SegmentationNode->Modified();
    QApplication::restoreOverrideCursor();
  }
  // True says that the parameter was written; the outcome of the conversion is not part of it.
  return true;
}

bool qKSDLSegmentationShow3DButtonPrivate::setSurfaceSmoothingFactor(double factor)
{
  // A factor of -0.5 is stored as the text "-0.5", which SmoothingFactor reads back as the same
  // number.
  return this->setConversionParameter(Rule::GetSmoothingFactorParameterName(),
    QVariant(factor).toString().toStdString());
}

bool qKSDLSegmentationShow3DButtonPrivate::setConversionMethod(const std::string& method)
{
  return this->setConversionParameter(Rule::GetConversionMethodParameterName(), method);
}

bool qKSDLSegmentationShow3DButtonPrivate::setInternalSmoothing(int enabled)
{
  // Stored as "1" or "0", the form that updateWidgetFromKSDL and the toggle slot read back with
  // toInt.
  return this->setConversionParameter(Rule::GetSurfaceNetsSmoothingParameterName(), std::to_string(enabled));
}

//----------------------------------------------------------------------------
qKSDLSegmentationShow3DButton::qKSDLSegmentationShow3DButton(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSegmentationShow3DButtonPrivate(*this))
{
  Q_D(qKSDLSegmentationShow3DButton);
  d->init();
  this->updateWidgetFromKSDL();
}

qKSDLSegmentationShow3DButton::~qKSDLSegmentationShow3DButton() = default;

vtkKSDLSegmentationNode* qKSDLSegmentationShow3DButton::segmentationNode()
{
  Q_D(qKSDLSegmentationShow3DButton);
  return d->SegmentationNode;
}

bool qKSDLSegmentationShow3DButton::locked() const
{
  Q_D(const qKSDLSegmentationShow3DButton);
  return d->Locked;
}

void qKSDLSegmentationShow3DButton::setLocked(bool locked)
{
  Q_D(qKSDLSegmentationShow3DButton);
  d->Locked = locked;
  // Does not set the enabled state directly, since unlocking must not enable the button for a
  // segmentation without segments.
  this->updateWidgetFromKSDL();
}

void qKSDLSegmentationShow3DButton::setSegmentationNode(vtkKSDLSegmentationNode* node)
{
  Q_D(qKSDLSegmentationShow3DButton);
  if (node == d->SegmentationNode)
  {
    return;
  }
  // The observers move from the old node to the new one before the member is replaced, because
  // afterwards the old node could no longer be reached from here.
  vtkKSDLSegmentationNode* old = d->SegmentationNode;
  this->qvtkReconnect(old, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  this->qvtkReconnect(old, node, vtkSegmentation::SegmentAdded, this, SLOT(updateWidgetFromKSDL()));
  this->qvtkReconnect(old, node, vtkSegmentation::SegmentRemoved, this, SLOT(updateWidgetFromKSDL()));
  this->qvtkReconnect(old, node, vtkSegmentation::RepresentationModified, this, SLOT(updateWidgetFromKSDL()));
  d->SegmentationNode = node;
  this->updateWidgetFromKSDL();
}

//----------------------------------------------------------------------------
void qKSDLSegmentationShow3DButton::updateWidgetFromKSDL()
{
  // Copies the segmentation's state into the widgets. It is a slot for node events and is also
  // called directly after changes, so it must not write anything back to the node.
  Q_D(qKSDLSegmentationShow3DButton);
  vtkSegmentation* segmentation = d->segmentation();
  if (segmentation)
  {
    // Three conditions have to hold: not locked, at least one segment, and a source other than the
    // closed surface, since a surface that is the source can be neither created from something
    // else nor removed.
    this->setEnabled(!d->Locked && segmentation->GetNumberOfSegments() > 0 &&
                     segmentation->GetSourceRepresentationName() != ClosedSurface);
    // Without the blocker, setChecked would emit toggled and onToggled would create or remove the
    // surface merely because the display was refreshed.
    const QSignalBlocker blocker(this);
    this->setChecked(segmentation->ContainsRepresentation(ClosedSurface));
  }
  else
  {
    this->setEnabled(false);
  }

  // A stored "-0.3" leaves the smoothing action unchecked and the slider disabled, while the
  // magnitude 0.3 survives in the parameter. A stored "0" still counts as on, because the test is
  // for 0 or more. Without a segmentation the widgets show 0.5.
  const double factor = segmentation ? SmoothingFactor(segmentation) : 0.5;
  {
    const QSignalBlocker actionBlocker(d->SurfaceSmoothingEnabledAction);
    const QSignalBlocker sliderBlocker(d->SurfaceSmoothingFactorSlider);
    d->SurfaceSmoothingEnabledAction->setChecked(factor >= 0.0);
    d->SurfaceSmoothingFactorSlider->setValue(factor);
    d->SurfaceSmoothingFactorSlider->setEnabled(factor >= 0.0);
  }

  const std::string surfaceNets = MethodText(Rule::CONVERSION_METHOD_SURFACE_NETS);
  // Flying edges is shown as the method while there is no segmentation, which leaves the surface
  // nets action unchecked.
  const std::string method = segmentation ? Parameter(segmentation, Rule::GetConversionMethodParameterName())
                                          : MethodText(Rule::CONVERSION_METHOD_FLYING_EDGES);
  {
    const QSignalBlocker blocker(d->SurfaceNetsEnabledAction);
    d->SurfaceNetsEnabledAction->setChecked(method == surfaceNets);
  }

  {
    const QSignalBlocker blocker(d->SurfaceNetsSmoothingEnabledAction);
    // Text that is not a number reads as 0 and, like any number other than 1, leaves the action
    // unchecked.
    const bool internalSmoothing =
      segmentation &&
      QString::fromStdString(Parameter(segmentation, Rule::GetSurfaceNetsSmoothingParameterName())).toInt() == 1;
    d->SurfaceNetsSmoothingEnabledAction->setChecked(internalSmoothing);
    // The option matters just when surface nets do the conversion and smoothing is on. With
    // surface nets, a factor of 0.5 enables it and -0.5 disables it; the check mark keeps showing
    // the stored value in both cases.
    d->SurfaceNetsSmoothingEnabledAction->setEnabled(factor >= 0.0 && method == surfaceNets);
  }
}

// Reached through user clicks or other unblocked changes of the check state, as
// updateWidgetFromKSDL blocks the signal.
void qKSDLSegmentationShow3DButton::onToggled(bool toggled)
{
  Q_D(qKSDLSegmentationShow3DButton);
  vtkSegmentation* segmentation = d->segmentation();
  if (!segmentation)
  {
    return;
  }
  KSDLNodeModifyBlocker blocker(d->SegmentationNode);
  if (toggled)
  {
    // The display preferences change after a successful conversion and not before, so a failed one
    // does not point the 3D view at a surface that does not exist.
    if (segmentation->CreateRepresentation(ClosedSurface, false))
    {
      vtkKSDLSegmentationDisplayNode* display =
        vtkKSDLSegmentationDisplayNode::SafeDownCast(d->SegmentationNode->GetDisplayNode());
      // Null if the node has no display node or one of another type; the surface is created all
      // the same.
      if (display)
      {
        display->SetPreferredDisplayRepresentationName3D(ClosedSurface);
        // 2D views are directed to the labelmap just when the segmentation has one; otherwise
        // their preference stays as it was.
        if (segmentation->ContainsRepresentation(BinaryLabelmap))
        {
          display->SetPreferredDisplayRepresentationName2D(BinaryLabelmap);
        }
      }
    }
  }
  else if (segmentation->GetSourceRepresentationName() != ClosedSurface)
  {
    // Not reached when the closed surface is the source, because removing it would delete the data
    // that the other representations are made from.
    segmentation->RemoveRepresentation(ClosedSurface);
  }
}

void qKSDLSegmentationShow3DButton::onEnableSurfaceSmoothingToggled(bool smoothingEnabled)
{
  Q_D(qKSDLSegmentationShow3DButton);
  vtkSegmentation* segmentation = d->segmentation();
  if (!segmentation)
  {
    qCritical() << Q_FUNC_INFO << ": No segmentation selected";
    return;
  }
  const double current = SmoothingFactor(segmentation);
  // Switching flips the sign and keeps the magnitude: 0.3 becomes -0.3 when turned off and 0.3
  // again when turned on. Zero cannot carry a sign that the >= 0 test would notice, so it is
  // replaced by 0.5, which gives 0.5 or -0.5.
  double factor = current == 0.0 ? 0.5 : std::fabs(current);
  if (!smoothingEnabled)
  {
    factor = -factor;
  }
  // The exact comparison works because taking the absolute value and negating do not round. It
  // spares a conversion when the stored factor already says what was asked.
  if (factor == current)
  {
    return;
  }
  d->setSurfaceSmoothingFactor(factor);
  // Called explicitly because setConversionParameter calls Modified() on the node just when a
  // surface exists. The slider and the surface nets smoothing action have to follow the new sign
  // in either case.
  this->updateWidgetFromKSDL();
}

void qKSDLSegmentationShow3DButton::onEnableSurfaceNetsToggled(bool surfaceNetsEnabled)
{
  Q_D(qKSDLSegmentationShow3DButton);
  vtkSegmentation* segmentation = d->segmentation();
  if (!segmentation)
  {
    qCritical() << Q_FUNC_INFO << ": No segmentation selected in onEnableSurfaceNetsToggled";
    return;
  }
  const std::string method =
    MethodText(surfaceNetsEnabled ? Rule::CONVERSION_METHOD_SURFACE_NETS : Rule::CONVERSION_METHOD_FLYING_EDGES);
  // Compared as text, the form in which the method is stored, to avoid converting the surface
  // again for the same method.
  if (method == Parameter(segmentation, Rule::GetConversionMethodParameterName()))
  {
    return;
  }
  d->setConversionMethod(method);
  // Enables or disables the surface nets smoothing action to suit the new method, even if there
  // was no surface to convert.
  this->updateWidgetFromKSDL();
}

void qKSDLSegmentationShow3DButton::onEnableSurfaceNetsSmoothingToggled(bool surfaceNetsSmoothingEnabled)
{
  Q_D(qKSDLSegmentationShow3DButton);
  vtkSegmentation* segmentation = d->segmentation();
  if (!segmentation)
  {
    qCritical() << Q_FUNC_INFO << ": No segmentation selected in onEnableSurfaceNetsSmoothingToggled";
    return;
  }
  const int enabled = surfaceNetsSmoothingEnabled ? 1 : 0;
  // Compared as a number, so a stored text that is not a number equals 0 and switching the option
  // off then writes nothing.
  if (QString::fromStdString(Parameter(segmentation, Rule::GetSurfaceNetsSmoothingParameterName())).toInt() == enabled)
  {
    return;
  }
  d->setInternalSmoothing(enabled);
  this->updateWidgetFromKSDL();
}

// Takes a magnitude from the slider and gives it the sign of the stored factor: with -0.5 stored,
// a new value of 0.7 is written as -0.7, and smoothing stays off.
void qKSDLSegmentationShow3DButton::onSurfaceSmoothingFactorChanged(double newSmoothingFactor)
{
  Q_D(qKSDLSegmentationShow3DButton);
  vtkSegmentation* segmentation = d->segmentation();
  if (!segmentation)
  {
    qCritical() << Q_FUNC_INFO << ": No segmentation selected";
    return;
  }
  const double current = SmoothingFactor(segmentation);
  // The sign is ignored, since the slider does not know it. With 0.5 or -0.5 stored, a reported
  // 0.5 changes nothing and must not start a conversion.
  if (std::fabs(current) == newSmoothingFactor)
  {
    return;
  }
  // A disabled smoothing stays disabled, with the new magnitude.
  d->setSurfaceSmoothingFactor(current < 0.0 ? -newSmoothingFactor : newSmoothingFactor);
}
