// The screenshot dialog over a real layout (slice, 3D and full-layout
// captures, scale factors, PNG and JPEG files), the 3D view information
// widget and the navigation view, in a real window.

#include <qKSDLLayoutManager.h>
#include <qKSDLNavigationView.h>
#include <qKSDLScreenShotDialog.h>
#include <qKSDLScreenShotDialog_p.h>
#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLThreeDView.h>
#include <qKSDLThreeDViewInformationWidget.h>
#include <qKSDLThreeDViewInformationWidget_p.h>
#include <qKSDLThreeDWidget.h>

#include <ctkDoubleSpinBox.h>
#include <ctkThumbnailLabel.h>
#include <ctkVTKWidgetsUtils.h>

#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>
#include <QVTKOpenGLNativeWidget.h>

#include <algorithm>
#include <memory>

namespace
{
/// A shown viewport with a layout manager over a scene holding a 21^3
/// volume of 1 mm voxels around the origin: value 200 where exactly one of
/// R > 0 and S > 0 holds, 20 elsewhere (so each slice view through the
/// centre shows a bright and a dark half), shown with window 254 and level
/// 127 in every slice view.
struct LayoutScene
{
  // The members are built in this order and destroyed in reverse. Manager is constructed with a
  // pointer to Viewport, so Viewport must be declared above it; it also goes before Viewport and
  // Scene do.
  vtkNew<vtkKSDLScene> Scene;
  QWidget Viewport;
  std::unique_ptr<qKSDLLayoutManager> Manager;

  // The order matters: the viewport is shown before the manager gets a scene and a layout, the
  // volume is complete before the slice views take it as background, and the views are reset and
  // the event loop run only after that. When the constructor returns, the views can be captured.
  explicit LayoutScene(int layout)
    : Manager(new qKSDLLayoutManager(&Viewport, nullptr))
  {
    this->Viewport.resize(600, 500);
    this->Viewport.show();
    // A window that is not exposed gives only a warning here, and the constructor carries on, so
    // the tests make their own visibility checks.
    if (!QTest::qWaitForWindowExposed(&this->Viewport))
    {
      qWarning("the viewport window was not exposed");
    }
    this->Manager->setKSDLScene(this->Scene);
    this->Manager->setLayout(layout);

    vtkNew<vtkImageData> image;
    image->SetDimensions(21, 21, 21);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    // The pointer walks the single-component scalars in storage order, with i fastest and k
    // slowest, so the loops below must stay nested k, j, i. They write 21 * 21 * 21 = 9261 bytes,
    // exactly what was allocated. For example, i = 15 with k = 5 gives 200 and i = 15 with k = 15
    // gives 20. Index 10 counts as the low side on both axes.
    unsigned char* voxels = static_cast<unsigned char*>(image->GetScalarPointer());
    for (int k = 0; k < 21; ++k)
    {
      for (int j = 0; j < 21; ++j)
      {
        for (int i = 0; i < 21; ++i)
        {
          // IJK to RAS is the identity but for the origin: i grows to the
          // right, k upwards
          *voxels++ = (i > 10) != (k > 10) ? 200 : 20;
        }
      }
    }
    vtkNew<vtkKSDLScalarVolumeNode> volume;
    this->Scene->AddNode(volume);
    // With 1 mm voxels this origin puts index 10 at coordinate 0, so the loop's test i > 10 means
    // R > 0 and k > 10 means S > 0.
    volume->SetOrigin(-10.0, -10.0, -10.0);
    volume->SetAndObserveImageData(image);
    volume->CreateDefaultDisplayNodes();
    if (auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode()))
    {
      // Automatic window and level go off first, so that they do not replace the fixed values set
      // next. Window 254 around level 127 maps 0..254 to the display range 0..255: voxel 200
      // becomes 200 * 255 / 254, about 201, and voxel 20 stays 20. The tests look for these two
      // grays, so a change here or in the voxel values must be carried over to them.
      display->SetAutoWindowLevel(0);
      display->SetWindowLevel(254.0, 127.0);
    }
    for (const char* name : { "Red", "Yellow", "Green" })
    {
      // A layout need not have a widget for each of the three names, so a null result is skipped
      // rather than treated as an error.
      if (qKSDLSliceWidget* widget = this->Manager->sliceWidget(name))
      {
        widget->ksdlSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
      }
    }
    this->Manager->resetSliceViews();
    this->settle();
  }
  // A test may already have reset Manager, as screenShotWithoutView does, hence the check.
  // Otherwise the manager lets go of the scene while both still exist, before the members are
  // destroyed.
  ~LayoutScene()
  {
    if (this->Manager)
    {
      this->Manager->setKSDLScene(nullptr);
    }
  }
  // Runs the event loop for at least 30 ms in three rounds, so that events posted while handling
  // earlier ones (resizes, repaints) get their turn as well.
  void settle()
  {
    for (int i = 0; i < 3; ++i)
    {
      QApplication::processEvents();
      QTest::qWait(10);
    }
  }
  // Null when the layout has no slice widget of that name, so callers check the result, or use a
  // layout known to have the view.
  qKSDLSliceView* sliceView(const char* name) const
  {
    qKSDLSliceWidget* widget = this->Manager->sliceWidget(name);
    return widget ? widget->sliceView() : nullptr;
  }
};

/// Gives the tests the dialog's private part (its form and file-name seam)
/// and its protected slots.
class TestScreenShotDialog : public qKSDLScreenShotDialog
{
public:
  // Works because d_ptr is reachable from a subclass. The class has no Q_OBJECT of its own, so
  // metaObject() still describes qKSDLScreenShotDialog, which screenShotForm relies on when it
  // lists properties and methods.
  qKSDLScreenShotDialogPrivate* priv() { return this->d_ptr.data(); }
  using qKSDLScreenShotDialog::grabScreenShot;
  using qKSDLScreenShotDialog::resetDialog;
  using qKSDLScreenShotDialog::saveAs;
};

// Width and height of a capture; the third dimension is dropped. A null image gives 0 x 0, so a
// comparison fails with readable sizes instead of crashing.
QSize imageSize(vtkImageData* image)
{
  int dims[3] = { 0, 0, 0 };
  if (image)
  {
    image->GetDimensions(dims);
  }
  return QSize(dims[0], dims[1]);
}

// Converts a size in Qt's logical pixels to the pixels a grab of the widget has. It rounds rather
// than truncates: at a ratio of 1.5, a width of 301 gives 451.5 and so 452.
QSize devicePixels(QWidget* widget, const QSize& size)
{
  const qreal ratio = widget->devicePixelRatioF();
  return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
}

// True when the three channels each lie within the tolerance of the same value, limits included:
// value 201 with tolerance 3 accepts 198 to 204. A colored pixel fails even if its average would
// match.
bool isGray(const QColor& color, int value, int tolerance)
{
  return std::abs(color.red() - value) <= tolerance && std::abs(color.green() - value) <= tolerance &&
         std::abs(color.blue() - value) <= tolerance;
}
} // namespace

//-----------------------------------------------------------------------------
class qKSDLViewToolsTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  // Qt Test runs the private slots as tests in the order declared here. The slot ending in _data
  // only supplies the rows of screenShotScaling, and cleanupTestCase runs once after the last
  // test.
  void screenShotForm();
  void screenShotOfSliceViewSavedAsPNG();
  void screenShotSavedAsJPEG();
  void screenShotScaling_data();
  void screenShotScaling();
  void screenShotWithoutView();
  void screenShotModes();
  void threeDViewInformationForm();
  void threeDViewInformation();
  void navigationViewFollowsNode();
  void navigationViewBounds();
  // Drops the shared layout, with its windows and render contexts, while the application object
  // still exists.
  void cleanupTestCase() { this->FourUp.reset(); }

private:
  // Built by the first row of screenShotScaling that runs and shared by the later ones, so a row
  // must leave the views as it found them; the size checks at the end of that test watch over
  // this.
  std::unique_ptr<LayoutScene> FourUp;
};

//-----------------------------------------------------------------------------
void qKSDLViewToolsTester::screenShotForm()
{
  TestScreenShotDialog dialog;
  qKSDLScreenShotDialogPrivate* d = dialog.priv();
  QCOMPARE(dialog.objectName(), QString("qKSDLScreenShotDialog"));
  QCOMPARE(dialog.windowTitle(), QString("Annotation Screenshot"));
  QCOMPARE(dialog.size(), QSize(636, 580));
  // The lookup by name gives UnknownType unless the enum was registered with the meta-type system
  // under exactly this qualified name.
  QVERIFY(QMetaType::type("qKSDLScreenShotDialog::WidgetType") != QMetaType::UnknownType);

  // properties, none with a notify signal
  const QMetaObject* meta = dialog.metaObject();
  const char* properties[] = { "widgetType", "nameEdit", "scaleFactor", "showScaleFactorSpinBox",
    "saveAsButtonVisibility" };
  for (const char* name : properties)
  {
    const int index = meta->indexOfProperty(name);
    // Inherited properties have indexes below propertyOffset(), so this demands that the dialog
    // class declares the property itself. A missing property has index -1 and fails too; the name
    // is then printed.
    QVERIFY2(index >= meta->propertyOffset(), name);
    QVERIFY(!meta->property(index).hasNotifySignal());
  }
  QCOMPARE(dialog.property("widgetType").toInt(), int(qKSDLScreenShotDialog::FullLayout));
  QCOMPARE(dialog.property("scaleFactor").toDouble(), 1.0);
  QCOMPARE(dialog.property("nameEdit").toString(), QString());
  QStringList own;
  // Starting at methodOffset() leaves out what QDialog and its bases declare. The comparison below
  // fixes signatures, access and declaration order together, so adding, removing or moving a slot
  // in the dialog's header means updating this list.
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
  {
    const QMetaMethod method = meta->method(i);
    own << QString("%1 %2")
             .arg(method.access() == QMetaMethod::Protected ? "protected" : "public")
             .arg(QString::fromLatin1(method.methodSignature()));
  }
  QCOMPARE(own, QStringList() << "protected grabScreenShot(int)"
                              << "protected grabScreenShot()"
                              << "protected setLastWidgetType(int)"
                              << "protected resetDialog()"
                              << "protected saveAs()"
                              << "public setLayoutManager(qKSDLLayoutManager*)"
                              << "public layoutManager()");

  QCOMPARE(d->nameLabel->text(), QString("Name:"));
  QCOMPARE(d->groupBox->title(), QString("Thumbnail"));
  QCOMPARE(d->groupBox_2->title(), QString("Description"));
  QCOMPARE(d->buttonBox->toolTip(), QString("Save snapshot via File Save. Edit in Annotations module."));
  QCOMPARE(d->buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

  // One row of expectations for a radio button: the button itself, its object name, its label and
  // its id in the button group.
  struct Radio
  {
    QRadioButton* Button;
    const char* Name;
    const char* Text;
    int Id;
  };
  const Radio radios[] = {
    { d->fullLayoutRadio, "fullLayoutRadio", "Full layout", qKSDLScreenShotDialog::FullLayout },
    { d->threeDViewRadio, "threeDViewRadio", "3D View", qKSDLScreenShotDialog::ThreeD },
    { d->redSliceViewRadio, "redSliceViewRadio", "Red Slice View", qKSDLScreenShotDialog::Red },
    { d->yellowSliceViewRadio, "yellowSliceViewRadio", "Yellow Slice View", qKSDLScreenShotDialog::Yellow },
    { d->greenSliceViewRadio, "greenSliceViewRadio", "Green Slice View", qKSDLScreenShotDialog::Green },
  };
  for (const Radio& radio : radios)
  {
    QCOMPARE(radio.Button->objectName(), QString(radio.Name));
    QCOMPARE(radio.Button->text(), QString(radio.Text));
    // An icon whose image resource cannot be found yields a null pixmap, so this catches a missing
    // or unregistered resource, which would otherwise only show as a button without a picture.
    QVERIFY2(!radio.Button->icon().pixmap(16, 16).isNull(), radio.Name);
    // The group ids are the WidgetType values themselves. A button that is not in the group gives
    // -1 and fails as well.
    QCOMPARE(d->WidgetTypeGroup->id(radio.Button), radio.Id);
  }
  QVERIFY(d->WidgetTypeGroup->exclusive());
  QVERIFY(d->fullLayoutRadio->isChecked());

  QCOMPARE(d->ScreenshotWidget->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
  QCOMPARE(d->ScreenshotWidget->sizePolicy().verticalPolicy(), QSizePolicy::Ignored);
  QCOMPARE(d->ScreenshotWidget->minimumSize(), QSize(200, 0));
  QCOMPARE(d->ScreenshotWidget->textPosition(), Qt::Alignment(Qt::AlignCenter));
  QCOMPARE(d->ScreenshotWidget->transformationMode(), Qt::SmoothTransformation);
  QCOMPARE(d->ScreenshotWidget->selectedColor(), QColor(0, 0, 0, 0));

  QCOMPARE(d->scaleFactorLabel->text(), QString("Scale factor:"));
  QCOMPARE(d->scaleFactorSpinBox->decimals(), 1);
  QCOMPARE(d->scaleFactorSpinBox->minimum(), 1.0);
  QCOMPARE(d->scaleFactorSpinBox->maximum(), 10.0);
  QCOMPARE(d->scaleFactorSpinBox->singleStep(), 1.0);
  QCOMPARE(d->scaleFactorSpinBox->suffix(), QString("x"));
  QCOMPARE(d->scaleFactorSpinBox->toolTip(), QString("Adjust the Magnification factor."));
  QCOMPARE(d->scaleFactorSpinBox->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
  QCOMPARE(d->saveAsButton->text(), QString("Save As..."));

  QCOMPARE(dialog.enumToString(qKSDLScreenShotDialog::ThreeD), QString("ThreeD"));
  QCOMPARE(dialog.enumToString(qKSDLScreenShotDialog::Red), QString("Red"));
  QCOMPARE(dialog.enumToString(qKSDLScreenShotDialog::Yellow), QString("Yellow"));
  QCOMPARE(dialog.enumToString(qKSDLScreenShotDialog::Green), QString("Green"));
  QCOMPARE(dialog.enumToString(qKSDLScreenShotDialog::FullLayout), QString("FullLayout"));

  // OK accepts, Cancel rejects
  dialog.show();
  d->buttonBox->button(QDialogButtonBox::Ok)->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  // Accepting has hidden the dialog, so it is shown again before the second button is tried.
  dialog.show();
  d->buttonBox->button(QDialogButtonBox::Cancel)->click();
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

//-----------------------------------------------------------------------------
void qKSDLViewToolsTester::screenShotOfSliceViewSavedAsPNG()
{
  LayoutScene layout(vtkKSDLLayoutNode::LayoutFourUpView);
  qKSDLSliceView* red = layout.sliceView("Red");
  QVERIFY(red && red->isVisible());
  // Brings the view up to date first, so that the dialog's capture and the reference grab further
  // down see the same picture.
  red->forceRender();

  TestScreenShotDialog dialog;
  qKSDLScreenShotDialogPrivate* d = dialog.priv();
  dialog.setLayoutManager(layout.Manager.get());
  QCOMPARE(dialog.layoutManager(), layout.Manager.get());
  QVERIFY(!dialog.imageData()); // nothing captured before a control asks

  // the user picks the red slice view: it is captured at once
  d->redSliceViewRadio->click();
  QCOMPARE(dialog.widgetType(), qKSDLScreenShotDialog::Red);
  QVERIFY(dialog.imageData());
  // The reference is grabbed independently of the dialog. Both it and the reloaded file are
  // converted to RGB32, because the comparison would otherwise also depend on the pixel format and
  // the alpha channel.
  const QImage grabbed = ctk::grabVTKWidget(red).convertToFormat(QImage::Format_RGB32);
  QCOMPARE(imageSize(dialog.imageData()), grabbed.size());
  // the thumbnail shows the capture
  QCOMPARE(d->ScreenshotWidget->pixmap().size(), grabbed.size());

  QTemporaryDir dir;
  const QString fileName = dir.filePath("capture.png");
  QString caption, proposed, filter;
  QWidget* askedParent = nullptr;
  // Stands in for the file dialog, which would block the test: it records what the user would have
  // been asked and answers with a path. The lambda holds references to locals of this test, so it
  // may be called only while they exist.
  d->SaveFileNameProvider = [&](QWidget* parent, const QString& c, const QString& p, const QString& f) {
    askedParent = parent;
    caption = c;
    proposed = p;
    filter = f;
    return fileName;
  };
  dialog.saveAs();
  QCOMPARE(askedParent, static_cast<QWidget*>(&dialog));
  QCOMPARE(caption, QString("Save File"));
  // The name field is still empty here, so a default name is proposed. Further down, after
  // setNameEdit, the text of the field is proposed instead.
  QCOMPARE(proposed, QString("Tarnel Screen Capture"));
  QCOMPARE(filter, QString("Images (*.png *.jpg)"));
  QFile png(fileName);
  QVERIFY(png.open(QIODevice::ReadOnly));
  // Checks the signature at the start of the file, so an image written in another format under a
  // .png name is noticed. The hex escape ends at the P, which is not a hex digit.
  QVERIFY(png.read(8).startsWith("\x89PNG"));
  png.close();
  QImage saved;
  QVERIFY(saved.load(fileName));
  saved = saved.convertToFormat(QImage::Format_RGB32);
  QCOMPARE(saved.size(), grabbed.size());
  // PNG is lossless, so the file must match the reference grab in each pixel, not just roughly as
  // in the JPEG test.
  QCOMPARE(saved, grabbed);
  // what the red view shows: the bright right half and the dark left half
  // of the volume (the view looks from above, patient right on the left)
  const int y = saved.height() / 2;
  // The two samples lie on the middle row, a fifth of the height either side of the centre: in a
  // 300 x 200 image at x = 110 and x = 190. In a slice with k up to 10 the voxels with R > 0 are
  // the bright ones, and this view draws them on the left, so left is 201 and right is 20.
  const QColor left = saved.pixelColor(saved.width() / 2 - saved.height() / 5, y);
  const QColor right = saved.pixelColor(saved.width() / 2 + saved.height() / 5, y);
  QVERIFY2(isGray(left, 201, 3) && isGray(right, 20, 3),
    qPrintable(QString("left %1 right %2").arg(left.name()).arg(right.name())));

  // the name is proposed; cancelling writes nothing
  QVERIFY(QFile::remove(fileName));
  dialog.setNameEdit("Results");
  // Setting the name also selects it, so that what the user types next replaces it.
  QVERIFY(d->nameEdit->hasSelectedText());
  QCOMPARE(d->nameEdit->selectedText(), QString("Results"));
  d->SaveFileNameProvider = [&](QWidget*, const QString&, const QString& p, const QString&) {
    proposed = p;
    // An empty name is what Qt's file dialog returns when the user cancels.
    return QString();
  };
  // Goes through the button rather than calling saveAs() directly, so the connection between the
  // two is tested too.
  d->saveAsButton->click();
  QCOMPARE(proposed, QString("Results"));
  QVERIFY(!QFile::exists(fileName));

  // a file that cannot be written is reported
  d->SaveFileNameProvider = [&](QWidget*, const QString&, const QString&, const QString&) {
    // The folder does not exist in the fresh temporary directory, so opening the file for writing
    // must fail.
    return dir.filePath("missing/folder/capture.png");
  };
  // The expected message has to be announced before the call that prints it. Qt Test then also
  // fails the test if the warning never comes, so this line checks the error report as well as
  // silencing it.
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression(
      "^void qKSDLScreenShotDialog::saveAs\\(\\) failed: could not write the screenshot to \".*missing/folder/capture.png\"$"));
  dialog.saveAs();
}

//-----------------------------------------------------------------------------
void qKSDLViewToolsTester::screenShotSavedAsJPEG()
{
  LayoutScene layout(vtkKSDLLayoutNode::LayoutOneUpYellowSliceView);
  qKSDLSliceView* yellow = layout.sliceView("Yellow");
  QVERIFY(yellow && yellow->isVisible());
  yellow->forceRender();
  TestScreenShotDialog dialog;
  dialog.setLayoutManager(layout.Manager.get());
  dialog.priv()->yellowSliceViewRadio->click();
  QVERIFY(dialog.imageData());
  const QImage grabbed = ctk::grabVTKWidget(yellow).convertToFormat(QImage::Format_RGB32);

  QTemporaryDir dir;
  const QString fileName = dir.filePath("capture.jpg");
  dialog.priv()->SaveFileNameProvider = [&](QWidget*, const QString&, const QString&, const QString&) {
    return fileName;
  };
  dialog.saveAs();
  QFile jpeg(fileName);
  QVERIFY(jpeg.open(QIODevice::ReadOnly));
  // The length is given explicitly and the bytes are compared as they are: they are the start of a
  // JPEG file, which shows that the .jpg suffix chose the format.
  QVERIFY(jpeg.read(3) == QByteArray("\xFF\xD8\xFF", 3));
  jpeg.close();
  QImage saved;
  QVERIFY(saved.load(fileName));
  QCOMPARE(saved.size(), grabbed.size());
  // lossy, but the same picture
  for (const QPoint& at : { QPoint(saved.width() / 2 - 20, saved.height() / 2),
         QPoint(saved.width() / 2 + 20, saved.height() / 2), QPoint(2, 2) })
  {
    // The file is compared with a grab taken before saving. Up to 12 of 255 steps per channel are
    // allowed for the loss in compression.
    const QColor expected = grabbed.pixelColor(at);
    const QColor actual = saved.pixelColor(at);
    QVERIFY2(std::abs(expected.red() - actual.red()) <= 12 && std::abs(expected.green() - actual.green()) <= 12 &&
               std::abs(expected.blue() - actual.blue()) <= 12,
      qPrintable(QString("%1 vs %2").arg(expected.name()).arg(actual.name())));
  }
}

//-----------------------------------------------------------------------------
void qKSDLViewToolsTester::screenShotScaling_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<double>("scale");
  for (int type : { int(qKSDLScreenShotDialog::FullLayout), int(qKSDLScreenShotDialog::ThreeD),
         int(qKSDLScreenShotDialog::Red), int(qKSDLScreenShotDialog::Yellow), int(qKSDLScreenShotDialog::Green) })
  {
    // A temporary dialog is made just to turn the type into its name, which labels the rows, for
    // example "Red 2.5x". The loop gives two rows for each of five types, and with the two rows
    // after it there are 12.
    const QString key = qKSDLScreenShotDialog().enumToString(type);
    QTest::newRow(qPrintable(key + " 1x")) << type << 1.0;
    QTest::newRow(qPrintable(key + " 2.5x")) << type << 2.5;
  }
  QTest::newRow("Green 2x") << int(qKSDLScreenShotDialog::Green) << 2.0;
  // A factor just below a whole number shows that the 3D capture truncates: 3.9 must give three
  // times the size, not four.
  QTest::newRow("ThreeD 3.9x") << int(qKSDLScreenShotDialog::ThreeD) << 3.9;
}

//-----------------------------------------------------------------------------
void qKSDLViewToolsTester::screenShotScaling()
{
  QFETCH(int, type);
  QFETCH(double, scale);
  // one layout for every row (built once: a layout takes a while)
  if (!this->FourUp)
  {
    this->FourUp.reset(new LayoutScene(vtkKSDLLayoutNode::LayoutFourUpView));
  }
  LayoutScene& layout = *this->FourUp;
  QWidget* widget = nullptr;
  // Stays null for the full layout, which is a plain widget holding several views. The expected
  // size and the checks after the capture depend on this.
  vtkRenderWindow* window = nullptr;
  if (type == qKSDLScreenShotDialog::FullLayout)
  {
    widget = layout.Manager->viewport();
  }
  else if (type == qKSDLScreenShotDialog::ThreeD)
  {
    widget = layout.Manager->threeDWidget(0)->threeDView();
    window = layout.Manager->threeDWidget(0)->threeDView()->renderWindow();
  }
  else
  {
    qKSDLSliceView* view = layout.sliceView(type == qKSDLScreenShotDialog::Red      ? "Red"
                                            : type == qKSDLScreenShotDialog::Yellow ? "Yellow"
                                                                                    : "Green");
    view->forceRender();
    widget = view;
    window = view->renderWindow();
  }
  QVERIFY(widget && widget->isVisible());
  const QSize before = widget->size();
  // The widget size is in logical pixels, while the render window reports device pixels. Both are
  // kept, because the expected sizes start from one or the other and because capturing must leave
  // both unchanged.
  const QSize windowBefore = window ? QSize(window->GetSize()[0], window->GetSize()[1]) : QSize();

  TestScreenShotDialog dialog;
  dialog.setLayoutManager(layout.Manager.get());
  // The type comes first, since changing the scale captures the type that is set at that moment.
  // Setting the type captures nothing by itself.
  dialog.setWidgetType(static_cast<qKSDLScreenShotDialog::WidgetType>(type));
  dialog.setScaleFactor(scale); // a changed value captures; 1.0 is no change
  if (scale == 1.0)
  {
    // The factor is 1.0 from the start, so setting it again is no change and no image exists yet.
    // These rows therefore ask for the capture directly.
    QVERIFY(!dialog.imageData());
    dialog.grabScreenShot(type);
  }
  QVERIFY(dialog.imageData());

  QSize expected;
  const QSize device = devicePixels(widget, before);
  // The branches are tried in this order for a reason: at 1x the widget is simply grabbed whatever
  // its type, and the 3D view must come before the general window case because it has a render
  // window too.
  if (scale == 1.0)
  {
    expected = device; // grabbed widget
  }
  else if (type == qKSDLScreenShotDialog::ThreeD)
  {
    // large-image rendering, magnification truncated to an integer
    const int magnification = static_cast<int>(scale);
    // For a 400 x 300 window at 2.5 the magnification is 2, giving 800 x 600. A slice view of that
    // size takes the full factor in the next branch and gives 1000 x 750.
    expected = QSize(windowBefore.width() * magnification, windowBefore.height() * magnification);
  }
  else if (window)
  {
    // render window resized by the scale (its size in device pixels)
    expected = QSize(static_cast<int>(windowBefore.width() * scale), static_cast<int>(windowBefore.height() * scale));
  }
  else
  {
    // the grabbed layout stretched
    expected = QSize(static_cast<int>(device.width() * scale), static_cast<int>(device.height() * scale));
  }
  QCOMPARE(imageSize(dialog.imageData()), expected);
  // the view is back to its size
  QCOMPARE(widget->size(), before);
  if (window)
  {
    // Capturing at another scale may resize the window or render off screen for a while; neither
    // may remain, or the next row would start from a wrong size.
    QCOMPARE(QSize(window->GetSize()[0], window->GetSize()[1]), windowBefore);
    QVERIFY(!window->GetOffScreenRendering());
  }

  // the 3D view (no model: its background) is drawn over the whole capture
  if (type == qKSDLScreenShotDialog::ThreeD)
  {
    const QImage captured = ctk::vtkImageDataToQImage(dialog.imageData());
    int black = 0;
    // Takes every third pixel in both directions, which is enough to notice parts that were never
    // drawn. The limit is 2 % of the samples: a 300 x 300 capture has 100 * 100 = 10000 samples,
    // so fewer than 200 may be black, with channel values up to 8 counting as black.
    for (int y = 0; y < captured.height(); y += 3)
    {
      for (int x = 0; x < captured.width(); x += 3)
      {
        black += isGray(captured.pixelColor(x, y), 0, 8) ? 1 : 0;
      }
    }
    QVERIFY2(black < (captured.width() / 3) * (captured.height() / 3) / 50, qPrintable(QString::number(black)));
  }
  // slice views show the volume in every capture, a bright and a dark half
  // (a larger window shows a larger field of view at the same pixel size,
  // as the slice logic resizes the slice node)
  if (type != qKSDLScreenShotDialog::ThreeD && type != qKSDLScreenShotDialog::FullLayout)
  {
    const QImage captured = ctk::vtkImageDataToQImage(dialog.imageData());
    int bright = 0, dark = 0;
    for (int y = 0; y < captured.height(); ++y)
    {
      for (int x = 0; x < captured.width(); ++x)
      {
        bright += isGray(captured.pixelColor(x, y), 201, 3) ? 1 : 0;
        dark += isGray(captured.pixelColor(x, y), 20, 3) ? 1 : 0;
      }
    }
    // A fiftieth of the pixels, 2 %: for 400 x 300 that is 2400. Both grays must exceed it. The
    // limit is low because a larger window shows more empty space around the volume, whose share
    // of the picture then shrinks.
    const int share = captured.width() * captured.height() / 50;
    QVERIFY2(bright > share && dark > share,
      qPrintable(QString("bright %1 dark %2 of %3").arg(bright).arg(dark).arg(share * 50)));
  }
}

//-----------------------------------------------------------------------------
void qKSDLViewToolsTester::screenShotWithoutView()
{
  TestScreenShotDialog dialog;
  // no layout manager: nothing is captured
  dialog.resetDialog();
  // resetDialog() normally takes a new capture, as screenShotModes shows, so this covers the path
  // where it has no layout to take it from.
  QVERIFY(!dialog.imageData());

  // Held by pointer and declared after the dialog, so the layout goes first and the dialog has to
  // cope with outliving its manager.
  auto layout = std::make_unique<LayoutScene>(vtkKSDLLayoutNode::LayoutOneUpRedSliceView);
  dialog.setLayoutManager(layout->Manager.get());
  // views the layout does not show leave the image unchanged
  for (double scale : { 1.0, 3.0, 1.0 })
  {
    // frozen while the scale changes, so that the change captures nothing
    dialog.setData(QVariant(1));
    // The loop goes 1.0, 3.0, 1.0, so the last round returns to normal scale by a real change,
    // while the first round changes nothing. Both capture paths, plain and scaled, are thus tried
    // with views that are absent.
    dialog.setScaleFactor(scale);
    // Clearing the data ends the frozen state. Without this the grabs below would prove nothing,
    // as the dialog takes no captures while frozen.
    dialog.setData(QVariant());
    for (int type :
      { int(qKSDLScreenShotDialog::ThreeD), int(qKSDLScreenShotDialog::Yellow), int(qKSDLScreenShotDialog::Green) })
    {
      dialog.grabScreenShot(type);
      QVERIFY2(!dialog.imageData(), qPrintable(QString("%1 %2x").arg(dialog.enumToString(type)).arg(scale)));
    }
  }
  dialog.grabScreenShot(qKSDLScreenShotDialog::Red);
  // The smart pointer keeps the image alive, so the pointer comparison at the end cannot match a
  // different image that was given the same address.
  vtkSmartPointer<vtkImageData> red = dialog.imageData();
  QVERIFY(red);

  // the manager goes: the dialog forgets it and keeps its image
  layout->Manager.reset();
  // The dialog must notice that the manager was destroyed. A pointer kept past that point would be
  // used by the grab on the next line.
  QVERIFY(!dialog.layoutManager());
  dialog.grabScreenShot(qKSDLScreenShotDialog::FullLayout);
  QCOMPARE(dialog.imageData(), red.GetPointer());
}

//-----------------------------------------------------------------------------
void qKSDLViewToolsTester::screenShotModes()
{
  LayoutScene layout(vtkKSDLLayoutNode::LayoutOneUpYellowSliceView);
  TestScreenShotDialog dialog;
  qKSDLScreenShotDialogPrivate* d = dialog.priv();
  dialog.setLayoutManager(layout.Manager.get());

  // visible only once shown, whatever was set
  dialog.setShowScaleFactorSpinBox(true);
  dialog.setSaveAsButtonVisibility(true);
  // A child widget counts as visible only when its window is visible, so these getters return
  // false before the dialog is shown, even right after true was set.
  QVERIFY(!dialog.showScaleFactorSpinBox());
  QVERIFY(!dialog.saveAsButtonVisibility());
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QVERIFY(dialog.showScaleFactorSpinBox());
  QVERIFY(dialog.saveAsButtonVisibility());
  dialog.setShowScaleFactorSpinBox(false);
  dialog.setSaveAsButtonVisibility(false);
  QVERIFY(!dialog.showScaleFactorSpinBox());
  QVERIFY(!d->scaleFactorLabel->isVisible());
  QVERIFY(!dialog.saveAsButtonVisibility());
  dialog.setShowScaleFactorSpinBox(true);
  dialog.setSaveAsButtonVisibility(true);
  QVERIFY(d->scaleFactorLabel->isVisible());

  // the user clicks Yellow; the caller then sets another type
  d->yellowSliceViewRadio->click();
  QVERIFY(dialog.imageData());
  // Removes the image captured by the click, so that the null check after setWidgetType shows that
  // no new one was taken.
  dialog.setImageData(nullptr);
  dialog.setWidgetType(qKSDLScreenShotDialog::ThreeD);
  QCOMPARE(dialog.widgetType(), qKSDLScreenShotDialog::ThreeD);
  QVERIFY(!dialog.imageData()); // setting the type captures nothing
  dialog.setNameEdit("n");
  dialog.setDescription("d");
  QCOMPARE(dialog.nameEdit(), QString("n"));
  QCOMPARE(dialog.description(), QString("d"));
  // Changes each of the fields that the reset has to restore: name, description, scale factor,
  // data and, above, the type. The data is set last, since it freezes the dialog.
  dialog.setScaleFactor(3.0);
  dialog.setData(QVariant(QString("stored")));
  // reset returns to the type the user clicked and captures it
  dialog.resetDialog();
  // Yellow and not 3D: only a click on a radio button is remembered as the type to return to, not
  // a type set by the caller.
  QCOMPARE(dialog.widgetType(), qKSDLScreenShotDialog::Yellow);
  QCOMPARE(dialog.scaleFactor(), 1.0);
  QVERIFY(!dialog.data().isValid());
  QCOMPARE(dialog.nameEdit(), QString());
  QCOMPARE(dialog.description(), QString());
  QVERIFY(dialog.imageData());
  // The size is that of a 1x grab, so the factor 3.0 was already undone when the reset took its
  // capture.
  QCOMPARE(imageSize(dialog.imageData()), devicePixels(layout.sliceView("Yellow"), layout.sliceView("Yellow")->size()));

  // an existing capture: controls frozen, nothing captured, nothing saved
  QTemporaryDir dir;
  const QString fileName = dir.filePath("stored.png");
  d->SaveFileNameProvider = [&](QWidget*, const QString&, const QString&, const QString&) { return fileName; };
  vtkSmartPointer<vtkImageData> kept = dialog.imageData();
  // Any valid value freezes the dialog. The name and description can still be edited, since they
  // may be changed for a stored capture, but the type and the scale cannot.
  dialog.setData(QVariant(7));
  QCOMPARE(dialog.data(), QVariant(7));
  for (QAbstractButton* button : d->WidgetTypeGroup->buttons())
  {
    QVERIFY(!button->isEnabled());
  }
  QVERIFY(!d->scaleFactorSpinBox->isEnabled());
  QVERIFY(d->nameEdit->isEnabled());
  QVERIFY(d->descriptionTextEdit->isEnabled());
  QVERIFY(d->saveAsButton->isEnabled());
  dialog.setScaleFactor(2.0);
  // The same object, not merely an equal picture: the change of scale took no new capture. The
  // factor then goes back to 1.0 while still frozen, so thawing the dialog later brings no scale
  // change with it.
  QCOMPARE(dialog.imageData(), kept.GetPointer());
  dialog.setScaleFactor(1.0);
  d->saveAsButton->click();
  // The save button stays enabled while frozen, but clicking it writes nothing. The same click
  // further down, with the same file name and the data cleared, does write the file, so it is the
  // data that makes the difference.
  QVERIFY(!QFile::exists(fileName));
  // back to a new capture
  dialog.setData(QVariant());
  for (QAbstractButton* button : d->WidgetTypeGroup->buttons())
  {
    QVERIFY(button->isEnabled());
  }
  QVERIFY(d->scaleFactorSpinBox->isEnabled());
  d->saveAsButton->click();
  QVERIFY(QFile::exists(fileName));

  // the scale factor is clamped by the spin box (frozen: no 10x capture)
  dialog.setData(QVariant(1));
  dialog.setScaleFactor(20.);
  // The limits are those of the spin box, 1.0 to 10.0: 20 becomes 10 and 0 becomes 1.
  QCOMPARE(dialog.scaleFactor(), 10.);
  dialog.setScaleFactor(0.);
  QCOMPARE(dialog.scaleFactor(), 1.);
}

//-----------------------------------------------------------------------------
void qKSDLViewToolsTester::threeDViewInformationForm()
{
  qKSDLThreeDViewInformationWidget widget;
  QCOMPARE(widget.objectName(), QString("qKSDLThreeDViewInformationWidget"));
  QCOMPARE(widget.windowTitle(), QString("3D View Information"));
  QCOMPARE(widget.size(), QSize(471, 52));
  QFormLayout* form = widget.findChild<QFormLayout*>("formLayout");
  QVERIFY(form);
  QCOMPARE(form->fieldGrowthPolicy(), QFormLayout::AllNonFixedFieldsGrow);
  // Starting at -1 means that a margin the call did not fill in cannot pass for 0.
  int left = -1, top = -1, right = -1, bottom = -1;
  form->getContentsMargins(&left, &top, &right, &bottom);
  QCOMPARE(QList<int>() << left << top << right << bottom, QList<int>() << 0 << 0 << 0 << 0);
  QLabel* nameLabel = widget.findChild<QLabel*>("label_2");
  QLabel* groupLabel = widget.findChild<QLabel*>("label_11");
  QLineEdit* name = widget.findChild<QLineEdit*>("LayoutNameLineEdit");
  QSpinBox* group = widget.findChild<QSpinBox*>("ViewGroupSpinBox");
  QVERIFY(nameLabel && groupLabel && name && group);
  QCOMPARE(nameLabel->text(), QString("Layout Name:"));
  QCOMPARE(groupLabel->text(), QString("View group:"));
  QVERIFY(name->isReadOnly());
  QCOMPARE(name->toolTip(), QString());
  QCOMPARE(group->minimum(), 0);
  QCOMPARE(group->maximum(), 99);
  QCOMPARE(group->toolTip(),
    QString("Navigation and linked properties are synchronized in views that has the same group index."));
  // Pairs the labels with their fields through the layout, so a label in the wrong row is noticed
  // even though its text is right.
  QCOMPARE(form->labelForField(name), static_cast<QWidget*>(nameLabel));
  QCOMPARE(form->labelForField(group), static_cast<QWidget*>(groupLabel));

  // the widget's own slots, in order; nothing else of its own
  const QMetaObject* meta = widget.metaObject();
  QStringList own;
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
  {
    own << QString::fromLatin1(meta->method(i).methodSignature());
  }
  QCOMPARE(own, QStringList() << "setKSDLViewNode(vtkKSDLNode*)"
                              << "setKSDLViewNode(vtkKSDLViewNode*)"
                              << "setViewGroup(int)");
  // propertyOffset() is the number of inherited properties, so equality means the widget adds
  // none.
  QCOMPARE(meta->propertyCount(), meta->propertyOffset());
  // its private part has one slot
  const QMetaObject* priv = &qKSDLThreeDViewInformationWidgetPrivate::staticMetaObject;
  QCOMPARE(priv->methodCount() - priv->methodOffset(), 1);
  QCOMPARE(QString::fromLatin1(priv->method(priv->methodOffset()).methodSignature()),
    QString("updateWidgetFromKSDLViewNode()"));
}

//-----------------------------------------------------------------------------
void qKSDLViewToolsTester::threeDViewInformation()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  // This tag is what the widget shows as the layout name, so the form is expected to read "1".
  viewNode->SetSingletonTag("1");
  viewNode->SetViewGroup(3);
  scene->AddNode(viewNode);
  qKSDLThreeDViewInformationWidget widget;
  QVERIFY(!widget.isEnabled());
  QVERIFY(!widget.ksdlViewNode());
  QLineEdit* name = widget.findChild<QLineEdit*>("LayoutNameLineEdit");
  QSpinBox* group = widget.findChild<QSpinBox*>("ViewGroupSpinBox");
  // without a node the spin box writes nothing
  group->setValue(4);
  widget.setViewGroup(5);

  widget.setKSDLViewNode(viewNode.GetPointer());
  QCOMPARE(widget.ksdlViewNode(), viewNode.GetPointer());
  QVERIFY(widget.isEnabled());
  QCOMPARE(name->text(), QString("1"));
  // The node's own group is shown, not the 4 or 5 entered while there was no node: attaching a
  // node fills the form from it and never the other way round.
  QCOMPARE(group->value(), 3);
  // edits reach the node; changes elsewhere reach the form
  group->setValue(5);
  QCOMPARE(viewNode->GetViewGroup(), 5);
  viewNode->SetViewGroup(7);
  QCOMPARE(group->value(), 7);
  widget.setViewGroup(8);
  QCOMPARE(viewNode->GetViewGroup(), 8);
  QCOMPARE(group->value(), 8);
  // the widget never writes the layout name
  name->setText("edited");
  // A change of the group refreshes the whole form, so the edited name is overwritten with the
  // node's. This also shows that the edit had not reached the node.
  viewNode->SetViewGroup(2);
  QCOMPARE(QString(viewNode->GetLayoutName()), QString("1"));
  QCOMPARE(name->text(), QString("1"));

  // the same node again does not refresh
  name->setText("stale");
  widget.setKSDLViewNode(viewNode.GetPointer());
  QCOMPARE(name->text(), QString("stale"));
  // the plain-node overload takes view nodes
  widget.setKSDLViewNode(static_cast<vtkKSDLNode*>(nullptr));
  QVERIFY(!widget.isEnabled());
  // The cast selects the overload for plain nodes; without it the pointer would match the
  // vtkKSDLViewNode one exactly. Since the node was null in between, setting it counts as a
  // change, and the stale name is replaced.
  widget.setKSDLViewNode(static_cast<vtkKSDLNode*>(viewNode.GetPointer()));
  QVERIFY(widget.isEnabled());
  QCOMPARE(name->text(), QString("1"));

  // a slice view node through the plain overload clears the node
  vtkNew<vtkKSDLSliceNode> sliceNode;
  sliceNode->SetSingletonTag("Red");
  widget.setKSDLViewNode(static_cast<vtkKSDLNode*>(sliceNode.GetPointer()));
  QVERIFY(!widget.ksdlViewNode());
  QVERIFY(!widget.isEnabled());
  QCOMPARE(name->text(), QString("1")); // the fields keep their last values
  viewNode->SetViewGroup(9);
  // Still 2, the value from the last change made while the node was attached. The 9 set just
  // before would appear here if the widget still listened to it.
  QCOMPARE(group->value(), 2); // no longer observed
}

//-----------------------------------------------------------------------------
void qKSDLViewToolsTester::navigationViewFollowsNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  viewNode->SetSingletonTag("1");
  viewNode->SetBackgroundColor(0., 0., 1.);
  viewNode->SetBackgroundColor2(0., 1., 0.);
  scene->AddNode(viewNode);

  qKSDLNavigationView view;
  view.resize(120, 100);
  const double* defaults = vtkKSDLViewNode::defaultBackgroundColor();
  QCOMPARE(view.backgroundColor(), QColor::fromRgbF(defaults[0], defaults[1], defaults[2]));
  // Only remembered here, to show below that the node's second color never reaches the view.
  const QColor secondBefore = view.backgroundColor2();
  QVERIFY(view.isEnabled());
  // meta-methods of its own, in order
  const QMetaObject* meta = view.metaObject();
  QStringList own;
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
  {
    own << QString::fromLatin1(meta->method(i).methodSignature());
  }
  // Moc lists signals, slots and invokable methods in a fixed order, so this pins both the set and
  // the order in which the header declares them.
  QCOMPARE(own, QStringList() << "setKSDLScene(vtkKSDLScene*)"
                              << "setKSDLViewNode(vtkKSDLViewNode*)"
                              << "ksdlViewNode()"
                              << "updateFromKSDLViewNode()"
                              << "updateFromKSDLScene()");
  QCOMPARE(meta->method(meta->indexOfMethod("updateFromKSDLScene()")).access(), QMetaMethod::Protected);

  view.setKSDLScene(scene);
  QVERIFY(view.isEnabled()); // clearing an unset node changes nothing
  view.setKSDLViewNode(viewNode);
  QCOMPARE(view.ksdlViewNode(), viewNode.GetPointer());
  QVERIFY(view.isEnabled());
  QCOMPARE(view.backgroundColor(), QColor(0, 0, 255));
  QCOMPARE(view.backgroundColor().alpha(), 255);

  // a changed background repaints the view; the second color is not used
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  viewNode->SetBackgroundColor(1., 0., 0.);
  // The property follows the node at once, through its change event and without a render; the
  // picture itself is checked after the forced render.
  QCOMPARE(view.backgroundColor(), QColor(255, 0, 0));
  QCOMPARE(view.backgroundColor2(), secondBefore);
  view.forceRender();
  const QImage shown = ctk::grabVTKWidget(&view);
  // With nothing in the scene to draw, a pixel near the corner shows the plain background. The
  // tolerance of 15 allows for small color differences in rendering.
  const QColor corner = shown.pixelColor(1, 1);
  QVERIFY2(corner.red() > 240 && corner.green() < 15 && corner.blue() < 15, qPrintable(corner.name()));

  // the node set again changes nothing; no node disables the view
  view.setKSDLViewNode(viewNode);
  QVERIFY(view.isEnabled());
  view.setKSDLViewNode(nullptr);
  QVERIFY(!view.isEnabled());
  // Changed while the view has no node: it must not show now, yet it must be picked up when the
  // node is set again, which the last check of this block confirms.
  viewNode->SetBackgroundColor(0., 1., 0.);
  QCOMPARE(view.backgroundColor(), QColor(255, 0, 0)); // no longer observed
  view.setKSDLViewNode(viewNode);
  QVERIFY(view.isEnabled());
  QCOMPARE(view.backgroundColor(), QColor(0, 255, 0));

  // another scene drops the view node of the old one
  vtkNew<vtkKSDLScene> other;
  view.setKSDLScene(other);
  // The node belongs to the scene that was replaced, so keeping it would leave the view following
  // a node outside its own scene.
  QVERIFY(!view.ksdlViewNode());
  QVERIFY(!view.isEnabled());
  // a view node of the new scene is kept when the scene is set again
  vtkNew<vtkKSDLViewNode> otherNode;
  otherNode->SetSingletonTag("2");
  other->AddNode(otherNode);
  view.setKSDLViewNode(otherNode);
  view.setKSDLScene(other);
  QCOMPARE(view.ksdlViewNode(), otherNode.GetPointer());
  view.setKSDLScene(nullptr);
  QVERIFY(!view.ksdlViewNode());
}

//-----------------------------------------------------------------------------
void qKSDLViewToolsTester::navigationViewBounds()
{
  // the renderer of a "3D view" with one sphere
  QVTKOpenGLNativeWidget main;
  vtkNew<vtkRenderer> renderer;
  main.renderWindow()->AddRenderer(renderer);
  vtkNew<vtkSphereSource> sphere;
  // The sphere is centred on its actor, so the middle of the bounds, and with it the expected
  // focal point, is simply the actor's position: at x = 100 the bounds run from 95 to 105.
  sphere->SetRadius(5.);
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(sphere->GetOutputPort());
  vtkNew<vtkActor> actor;
  actor->SetMapper(mapper);
  renderer->AddActor(actor);

  vtkNew<vtkKSDLScene> scene;
  qKSDLNavigationView view;
  // The view frames the contents of this other renderer, not its own. It is declared after the
  // renderer and so is destroyed before it.
  view.setRendererToListen(renderer);
  vtkCamera* camera = view.renderer()->GetActiveCamera();
  // Reads the camera anew at each call, so the checks see the latest framing. QVector3D stores
  // floats, hence the comparisons within 1e-3 instead of exact ones.
  auto focalPoint = [camera]() {
    double point[3];
    camera->GetFocalPoint(point);
    return QVector3D(point[0], point[1], point[2]);
  };
  QVERIFY((focalPoint() - QVector3D(0, 0, 0)).length() < 1e-3);

  // the scene of a batch: bounds follow at its end only
  view.setKSDLScene(scene);
  // Moving the actor raises no event in the scene. Throughout this test the actor is moved first
  // and a scene event follows, and the focal point tells whether the view reacted to that event.
  actor->SetPosition(100., 0., 0.);
  scene->StartState(vtkKSDLScene::BatchProcessState);
  // A plot chart has nothing to draw in 3D. Its only use here is to make the scene report a node
  // added or removed.
  scene->AddNewNodeByClass("vtkKSDLPlotChartNode");
  QVERIFY((focalPoint() - QVector3D(0, 0, 0)).length() < 1e-3);
  vtkKSDLNode* removed = scene->AddNewNodeByClass("vtkKSDLPlotChartNode");
  scene->RemoveNode(removed);
  QVERIFY((focalPoint() - QVector3D(0, 0, 0)).length() < 1e-3);
  scene->EndState(vtkKSDLScene::BatchProcessState);
  // The two additions and the removal inside the batch were held back; ending the batch frames the
  // view once with the current bounds.
  QVERIFY2((focalPoint() - QVector3D(100, 0, 0)).length() < 1e-3, qPrintable(QString::number(focalPoint().x())));

  // outside a batch: each node added or removed
  actor->SetPosition(0., 50., 0.);
  vtkKSDLNode* added = scene->AddNewNodeByClass("vtkKSDLPlotChartNode");
  QVERIFY((focalPoint() - QVector3D(0, 50, 0)).length() < 1e-3);
  actor->SetPosition(0., 0., -30.);
  scene->RemoveNode(added);
  QVERIFY((focalPoint() - QVector3D(0, 0, -30)).length() < 1e-3);

  // setting a scene that is not batch processing frames at once
  vtkNew<vtkKSDLScene> other;
  // A position not used before, so that the focal point can reach it only through the framing done
  // by setKSDLScene.
  actor->SetPosition(7., 0., 0.);
  view.setKSDLScene(other);
  QVERIFY((focalPoint() - QVector3D(7, 0, 0)).length() < 1e-3);
  // the old scene is no longer observed
  actor->SetPosition(0., 0., 0.);
  scene->AddNewNodeByClass("vtkKSDLPlotChartNode");
  // The actor is back at the origin, so a reaction to the old scene would have moved the focal
  // point to 0 instead of leaving it at 7.
  QVERIFY((focalPoint() - QVector3D(7, 0, 0)).length() < 1e-3);
  // a scene in a batch is not framed when set
  vtkNew<vtkKSDLScene> busy;
  // The batch begins before the view gets the scene, so the view has to ask for the scene's state
  // rather than rely on having seen the start event. It must still hear the end, which frames the
  // actor at the origin.
  busy->StartState(vtkKSDLScene::BatchProcessState);
  view.setKSDLScene(busy);
  QVERIFY((focalPoint() - QVector3D(7, 0, 0)).length() < 1e-3);
  busy->EndState(vtkKSDLScene::BatchProcessState);
  QVERIFY((focalPoint() - QVector3D(0, 0, 0)).length() < 1e-3);
  // The local scenes declared after the view are released before it, so the view lets go of its
  // scene here.
  view.setKSDLScene(nullptr);
}

//-----------------------------------------------------------------------------
int main(int argc, char** argv)
{
  // The default surface format has to be in place before the application and the first window are
  // created, because OpenGL contexts take it when they are made; VTK's widget needs the format it
  // asks for here.
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  QApplication app(argc, argv);
  qKSDLViewToolsTester tester;
  // The tester is declared after the application and is therefore destroyed before it. The return
  // value is the number of failed tests, so the exit code is 0 only when none failed.
  return QTest::qExec(&tester, argc, argv);
}

#include "qKSDLViewToolsTest.moc"
