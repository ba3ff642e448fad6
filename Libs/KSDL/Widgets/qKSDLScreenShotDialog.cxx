/*
 * Implements a dialog that captures one of several views into a vtkImageData, shows it as a
 * thumbnail and writes it to an image file. Clicking a radio button or changing the scale runs the
 * parameterless grabScreenShot(), which passes the checked button's id to the overload that does
 * the capture. That overload asks viewToCapture() for the widget and render window, picks one of
 * three capture methods and stores the result through setImageData(), from where saveAs() takes
 * it. The Data variant acts as a mode switch: while it is valid, the dialog describes an existing
 * capture, and automatic captures and saving are off.
 */
#include "qKSDLScreenShotDialog_p.h"

#include "qKSDLLayoutManager.h"
#include "qKSDLSliceView.h"
#include "qKSDLSliceWidget.h"
#include "qKSDLThreeDView.h"
#include "qKSDLThreeDWidget.h"
#include "qKSDLUtils.h"

#include <ctkVTKWidgetsUtils.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkRenderLargeImage.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkWindowToImageFilter.h>

#include <QButtonGroup>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QMetaEnum>
#include <QMetaType>

#include <cmath>

namespace
{
/// The key of a WidgetType value, through the enumerator of the
/// "widgetType" property.
QString widgetTypeKey(int type)
{
  // The key is looked up in the meta-object, so the enumerator names are part of the behaviour:
  // viewToCapture() passes "Red", "Yellow" or "Green" to the layout manager as the slice view
  // name. Renaming an enumerator or the "widgetType" property changes that lookup. A value outside
  // the enum has no key and gives a null string.
  const QMetaObject& meta = qKSDLScreenShotDialog::staticMetaObject;
  const QMetaEnum widgetTypeEnum = meta.property(meta.indexOfProperty("widgetType")).enumerator();
  return QString::fromLatin1(widgetTypeEnum.valueToKey(type));
}
} // namespace

//-----------------------------------------------------------------------------
qKSDLScreenShotDialogPrivate::qKSDLScreenShotDialogPrivate(qKSDLScreenShotDialog& object)
  : q_ptr(&object)
{
}

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialogPrivate::init()
{
  Q_Q(qKSDLScreenShotDialog);
  // Registration under the qualified name lets the enum travel through QVariant and queued
  // connections.
  qRegisterMetaType<qKSDLScreenShotDialog::WidgetType>("qKSDLScreenShotDialog::WidgetType");
  this->setupUi(q);

  // Each button's id is its WidgetType value, so checkedId() can be cast straight to the enum and
  // button(type) finds the radio for a type.
  this->WidgetTypeGroup = new QButtonGroup(q);
  this->WidgetTypeGroup->setExclusive(true);
  this->WidgetTypeGroup->addButton(this->fullLayoutRadio, qKSDLScreenShotDialog::FullLayout);
  this->WidgetTypeGroup->addButton(this->threeDViewRadio, qKSDLScreenShotDialog::ThreeD);
  this->WidgetTypeGroup->addButton(this->redSliceViewRadio, qKSDLScreenShotDialog::Red);
  this->WidgetTypeGroup->addButton(this->yellowSliceViewRadio, qKSDLScreenShotDialog::Yellow);
  this->WidgetTypeGroup->addButton(this->greenSliceViewRadio, qKSDLScreenShotDialog::Green);
  // LastWidgetType starts as FullLayout, so a new dialog opens with that radio checked.
  // setChecked() does not emit clicked(), so no capture starts here, before a layout manager could
  // be set.
  this->WidgetTypeGroup->button(this->LastWidgetType)->setChecked(true);

  const QList<QAbstractButton*> radios = this->WidgetTypeGroup->buttons();
  for (QAbstractButton* radio : radios)
  {
    // The signal is clicked(), not toggled(): a user's click takes a new capture, even on the
    // radio that is already checked, while setChecked() from code takes none.
    QObject::connect(radio, SIGNAL(clicked()), q, SLOT(grabScreenShot()));
  }
  QObject::connect(this->scaleFactorSpinBox, SIGNAL(valueChanged(double)), q, SLOT(grabScreenShot()));
  QObject::connect(this->WidgetTypeGroup, SIGNAL(idClicked(int)), q, SLOT(setLastWidgetType(int)));
  QObject::connect(this->saveAsButton, SIGNAL(clicked()), q, SLOT(saveAs()));

  // Held as a replaceable function so that saveAs() can get a file name without opening a modal
  // dialog.
  this->SaveFileNameProvider = [](QWidget* parent, const QString& caption, const QString& proposed,
                                 const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
  };
}

//-----------------------------------------------------------------------------
bool qKSDLScreenShotDialogPrivate::viewToCapture(int type, QWidget*& widget, vtkRenderWindow*& renderWindow) const
{
  // Both outputs are reset first, so a caller that gets false never sees pointers left from an
  // earlier call.
  widget = nullptr;
  renderWindow = nullptr;
  qKSDLLayoutManager* manager = this->LayoutManager;
  if (!manager)
  {
    return false;
  }
  if (type == qKSDLScreenShotDialog::Red || type == qKSDLScreenShotDialog::Yellow ||
      type == qKSDLScreenShotDialog::Green)
  {
    // The enum key doubles as the name of the slice view, for example Red (1) gives
    // sliceWidget("Red").
    qKSDLSliceWidget* sliceWidget = manager->sliceWidget(widgetTypeKey(type));
    // a view the layout does not show is kept hidden by the layout manager
    if (!sliceWidget || sliceWidget->isHidden() || !sliceWidget->sliceView())
    {
      return false;
    }
    widget = sliceWidget->sliceView();
    renderWindow = sliceWidget->sliceView()->renderWindow();
    return true;
  }
  if (type == qKSDLScreenShotDialog::ThreeD)
  {
    qKSDLThreeDWidget* threeDWidget = manager->threeDWidget(0);
    if (!threeDWidget || threeDWidget->isHidden() || !threeDWidget->threeDView())
    {
      return false;
    }
    widget = threeDWidget->threeDView();
    renderWindow = threeDWidget->threeDView()->renderWindow();
    return true;
  }
  // Every type not handled above ends here, FullLayout included. The render window stays null
  // because the viewport can hold several views; grabScreenShot() relies on that null to choose
  // the plain widget grab.
  widget = manager->viewport();
  return widget != nullptr;
}

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialogPrivate::setWidgetEnabled(bool enabled)
{
  // Save As is not disabled here; saveAs() checks Data itself.
  const QList<QAbstractButton*> radios = this->WidgetTypeGroup->buttons();
  for (QAbstractButton* radio : radios)
  {
    radio->setEnabled(enabled);
  }
  this->scaleFactorSpinBox->setEnabled(enabled);
}

//-----------------------------------------------------------------------------
qKSDLScreenShotDialog::qKSDLScreenShotDialog(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLScreenShotDialogPrivate(*this))
{
  Q_D(qKSDLScreenShotDialog);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLScreenShotDialog::~qKSDLScreenShotDialog() = default;

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialog::setLayoutManager(qKSDLLayoutManager* newlayoutManager)
{
  Q_D(qKSDLScreenShotDialog);
  // Setting the manager takes no capture; the thumbnail changes at the next grab. The QPointer
  // becomes null when the manager is destroyed, which viewToCapture() tests for.
  d->LayoutManager = newlayoutManager;
}

//-----------------------------------------------------------------------------
qKSDLLayoutManager* qKSDLScreenShotDialog::layoutManager() const
{
  Q_D(const qKSDLScreenShotDialog);
  return d->LayoutManager;
}

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialog::setNameEdit(const QString& newName)
{
  Q_D(qKSDLScreenShotDialog);
  d->nameEdit->setText(newName);
  // Focus and full selection let the user type a new name over the proposed one at once.
  d->nameEdit->setFocus();
  d->nameEdit->selectAll();
}

//-----------------------------------------------------------------------------
QString qKSDLScreenShotDialog::nameEdit() const
{
  Q_D(const qKSDLScreenShotDialog);
  return d->nameEdit->text();
}

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialog::setDescription(const QString& description)
{
  Q_D(qKSDLScreenShotDialog);
  d->descriptionTextEdit->setPlainText(description);
}

//-----------------------------------------------------------------------------
QString qKSDLScreenShotDialog::description() const
{
  Q_D(const qKSDLScreenShotDialog);
  return d->descriptionTextEdit->toPlainText();
}

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialog::setData(const QVariant& newData)
{
  Q_D(qKSDLScreenShotDialog);
  d->Data = newData;
  // Any valid variant, whatever its content, locks the capture controls; an invalid one unlocks
  // them.
  d->setWidgetEnabled(!d->Data.isValid());
}

//-----------------------------------------------------------------------------
QVariant qKSDLScreenShotDialog::data() const
{
  Q_D(const qKSDLScreenShotDialog);
  return d->Data;
}

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialog::setWidgetType(WidgetType newType)
{
  Q_D(qKSDLScreenShotDialog);
  // Checking the radio this way neither takes a capture nor updates LastWidgetType, since both
  // follow user clicks. A value without a button is ignored.
  if (QAbstractButton* button = d->WidgetTypeGroup->button(newType))
  {
    button->setChecked(true);
  }
}

//-----------------------------------------------------------------------------
qKSDLScreenShotDialog::WidgetType qKSDLScreenShotDialog::widgetType() const
{
  Q_D(const qKSDLScreenShotDialog);
  return static_cast<WidgetType>(d->WidgetTypeGroup->checkedId());
}

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialog::setScaleFactor(const double& newScaleFactor)
{
  Q_D(qKSDLScreenShotDialog);
  // The spin box limits the value to its own range and precision, so scaleFactor() may return
  // something else than was passed. If the value changes, valueChanged() triggers a new capture
  // unless Data is valid.
  d->scaleFactorSpinBox->setValue(newScaleFactor);
}

//-----------------------------------------------------------------------------
double qKSDLScreenShotDialog::scaleFactor() const
{
  Q_D(const qKSDLScreenShotDialog);
  return d->scaleFactorSpinBox->value();
}

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialog::setImageData(vtkImageData* screenshot)
{
  Q_D(qKSDLScreenShotDialog);
  // The smart pointer shares the image with the caller instead of copying it, so later changes to
  // that image also reach imageData() and saveAs(), but not the thumbnail, which is converted here
  // once.
  d->ImageData = screenshot;
  QImage image;
  qKSDLUtils::vtkImageDataToQImage(screenshot, image);
  d->ScreenshotWidget->setPixmap(QPixmap::fromImage(image));
}

//-----------------------------------------------------------------------------
vtkImageData* qKSDLScreenShotDialog::imageData() const
{
  Q_D(const qKSDLScreenShotDialog);
  return d->ImageData;
}

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialog::setShowScaleFactorSpinBox(const bool& state)
{
  Q_D(qKSDLScreenShotDialog);
  d->scaleFactorSpinBox->setVisible(state);
  d->scaleFactorLabel->setVisible(state);
}

//-----------------------------------------------------------------------------
bool qKSDLScreenShotDialog::showScaleFactorSpinBox() const
{
  Q_D(const qKSDLScreenShotDialog);
  return d->scaleFactorSpinBox->isVisible();
}

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialog::setSaveAsButtonVisibility(const bool& state)
{
  Q_D(qKSDLScreenShotDialog);
  d->saveAsButton->setVisible(state);
}

//-----------------------------------------------------------------------------
bool qKSDLScreenShotDialog::saveAsButtonVisibility() const
{
  Q_D(const qKSDLScreenShotDialog);
  return d->saveAsButton->isVisible();
}

//-----------------------------------------------------------------------------
QString qKSDLScreenShotDialog::enumToString(int type)
{
  return widgetTypeKey(type);
}

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialog::setLastWidgetType(int id)
{
  Q_D(qKSDLScreenShotDialog);
  // Remembers the user's last choice so that resetDialog() can return to it after setWidgetType()
  // has checked another radio.
  d->LastWidgetType = id;
}

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialog::resetDialog()
{
  Q_D(qKSDLScreenShotDialog);
  d->descriptionTextEdit->clear();
  d->nameEdit->clear();
  if (QAbstractButton* button = d->WidgetTypeGroup->button(d->LastWidgetType))
  {
    button->setChecked(true);
  }
  // Data still holds its old value here, so if an existing capture was being described, the
  // valueChanged() signal from this call grabs nothing.
  this->setScaleFactor(1.0);
  this->setData(QVariant());
  // The explicit grab is needed because setChecked() emits no clicked(), and the spin box emits
  // nothing when the scale was already 1. It comes after Data is cleared and the scale is back at
  // 1.
  this->grabScreenShot(d->WidgetTypeGroup->checkedId());
}

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialog::grabScreenShot()
{
  Q_D(qKSDLScreenShotDialog);
  // Protects the stored image of an existing capture from being replaced when a control signals a
  // change. The overload with an argument makes no such check.
  if (!d->Data.isValid())
  {
    this->grabScreenShot(d->WidgetTypeGroup->checkedId());
  }
}

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialog::grabScreenShot(int screenshotWindow)
{
  Q_D(qKSDLScreenShotDialog);
  QWidget* widget = nullptr;
  vtkRenderWindow* renderWindow = nullptr;
  // Without a live layout manager, or without the chosen view in the
  // layout, the captured image stays as it is.
  if (!d->viewToCapture(screenshotWindow, widget, renderWindow) || !widget)
  {
    return;
  }

  const double scale = d->scaleFactorSpinBox->value();
  vtkNew<vtkImageData> newImageData;
  // A relative comparison with a tolerance of about 1e-12, since the value comes from a
  // floating-point spin box. For 1.01 the left side is about 1e10 and the right side 1, so it
  // counts as scaled; a rounding error of 1e-15 gives 0.001 and counts as one.
  const bool scaleIsOne = std::abs(scale - 1.0) * 1e12 <= std::min(std::abs(scale), 1.0);

  if (screenshotWindow == ThreeD && !scaleIsOne)
  {
    vtkRenderer* renderer = renderWindow ? renderWindow->GetRenderers()->GetFirstRenderer() : nullptr;
    if (!renderer)
    {
      // nothing rendered to magnify: the captured image stays as it is
      return;
    }
    // The 3D view is magnified by rendering it in tiles, so detail is rendered rather than
    // interpolated and the widget keeps its size.
    vtkNew<vtkRenderLargeImage> largeImage;
    largeImage->SetInput(renderer);
    largeImage->SetMagnification(static_cast<int>(scale));
    largeImage->Update();
    // The copy detaches the image from the filter, which is destroyed at the end of this block.
    newImageData->DeepCopy(largeImage->GetOutput());
  }
  else if (!scaleIsOne && renderWindow)
  {
    // Slice views are scaled by really enlarging the window, rendering once and restoring it.
    // Turning on off-screen rendering comes first, and turning it off comes last, after the old
    // sizes are back.
    renderWindow->OffScreenRenderingOn();
    const int* size = renderWindow->GetSize();
    // The sizes are copied out because GetSize() returns a pointer to the window's own storage,
    // which SetSize() below overwrites.
    const int width = size[0];
    const int height = size[1];
    const int scaledWidth = static_cast<int>(width * scale);
    const int scaledHeight = static_cast<int>(height * scale);
    renderWindow->SetSize(scaledWidth, scaledHeight);
    // The render window counts device pixels, the widget logical ones: on a
    // high-resolution screen the widget is resized by the same factor in its
    // own units (rounded up, so that its frame buffer holds the window) and
    // goes back to the size it had.
    const QSize widgetSize = widget->size();
    // Example: a window of 400 x 300 device pixels in a widget of 200 x 150, scaled by 1.5,
    // becomes 600 x 450; the ratio is 2, so the widget is resized to 300 x 225. A widget of zero
    // width falls back to 1 to avoid dividing by zero.
    const double ratio = widgetSize.width() > 0 ? static_cast<double>(width) / widgetSize.width() : 1.0;
    widget->resize(static_cast<int>(std::ceil(scaledWidth / ratio)), static_cast<int>(std::ceil(scaledHeight / ratio)));
    // Resizing the widget can resize its render window too, so the exact pixel size is checked and
    // set again before rendering.
    if (renderWindow->GetSize()[0] != scaledWidth || renderWindow->GetSize()[1] != scaledHeight)
    {
      renderWindow->SetSize(scaledWidth, scaledHeight);
    }
    renderWindow->Render();
    vtkNew<vtkWindowToImageFilter> windowToImage;
    windowToImage->SetInput(renderWindow);
    windowToImage->Update();
    newImageData->DeepCopy(windowToImage->GetOutput());
    widget->resize(widgetSize);
    if (renderWindow->GetSize()[0] != width || renderWindow->GetSize()[1] != height)
    {
      renderWindow->SetSize(width, height);
    }
    renderWindow->OffScreenRenderingOff();
  }
  else
  {
    // Reached at scale 1 for every view, and at other scales for the full layout, which has no
    // single render window to enlarge. There the grabbed pixels are resampled: 1000 x 800 at 0.5
    // becomes 500 x 400.
    QImage image = ctk::grabVTKWidget(widget);
    if (!scaleIsOne)
    {
      image = image.scaled(static_cast<int>(image.width() * scale), static_cast<int>(image.height() * scale),
        Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    qKSDLUtils::qImageToVtkImageData(image, newImageData);
  }
  this->setImageData(newImageData);
}

//-----------------------------------------------------------------------------
void qKSDLScreenShotDialog::saveAs()
{
  Q_D(qKSDLScreenShotDialog);
  if (d->Data.isValid())
  {
    return;
  }
  QString proposed = d->nameEdit->text();
  if (proposed.isEmpty())
  {
    proposed = "Tarnel Screen Capture";
  }
  // The provider returns an empty name when the user cancels, which ends the save without a
  // message.
  const QString fileName = d->SaveFileNameProvider(this, tr("Save File"), proposed, tr("Images (*.png *.jpg)"));
  if (fileName.isEmpty())
  {
    return;
  }
  QImage image;
  // The image is converted again from the stored data at full size rather than taken from the
  // thumbnail. save() picks the format from the suffix of the file name. If the conversion fails,
  // no write is attempted; either failure is logged as a warning and not reported to the caller.
  if (!qKSDLUtils::vtkImageDataToQImage(d->ImageData, image) || !image.save(fileName))
  {
    qWarning() << "void qKSDLScreenShotDialog::saveAs()"
               << "failed: could not write the screenshot to" << fileName;
  }
}
