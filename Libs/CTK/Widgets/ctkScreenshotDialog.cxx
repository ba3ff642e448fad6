/*
 * Saves pictures of a chosen widget to numbered files, at once or after a delay. The input widgets
 * themselves hold the settings, so the setters and getters read and write them directly. Save
 * leads to saveScreenshot(), which calls instantScreenshot() or starts a timer that does so later.
 * That method asks nextFilePath() for a free name, grabs, scales and writes the image, then moves
 * the number on. A widget must be set with setWidgetToGrab() before a picture can be taken.
 */
#include "ctkScreenshotDialog.h"

#include "ctkDirectoryButton.h"
#include "ctkDoubleSpinBox.h"

#include <QComboBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

class ctkScreenshotDialogPrivate
{
  Q_DECLARE_PUBLIC(ctkScreenshotDialog);

protected:
  ctkScreenshotDialog* const q_ptr;

public:
  explicit ctkScreenshotDialogPrivate(ctkScreenshotDialog& object)
    : q_ptr(&object)
  {
  }
  void init();
  QString filePath(int number) const;

  // A guarded pointer, because the widget belongs to someone else and may be destroyed while the
  // delay is running.
  QPointer<QWidget> WidgetToGrab;
  ctkDirectoryButton* DirectoryButton = nullptr;
  QLineEdit* BaseNameEdit = nullptr;
  QSpinBox* NumberSpinBox = nullptr;
  QComboBox* FormatComboBox = nullptr;
  ctkDoubleSpinBox* ScaleSpinBox = nullptr;
  QSpinBox* DelaySpinBox = nullptr;
  QPushButton* SaveButton = nullptr;
  QTimer* DelayTimer = nullptr;
};

void ctkScreenshotDialogPrivate::init()
{
  Q_Q(ctkScreenshotDialog);
  q->setWindowTitle(ctkScreenshotDialog::tr("Screenshot"));
  DirectoryButton = new ctkDirectoryButton(QDir::homePath(), q);
  DirectoryButton->setObjectName(QStringLiteral("DirectoryButton"));
  BaseNameEdit = new QLineEdit(QStringLiteral("Untitled"), q);
  BaseNameEdit->setObjectName(QStringLiteral("BaseNameLineEdit"));
  NumberSpinBox = new QSpinBox(q);
  NumberSpinBox->setObjectName(QStringLiteral("NumberSpinBox"));
  // The upper bound also ends the search for a free number in nextFilePath().
  NumberSpinBox->setRange(0, 99999);
  FormatComboBox = new QComboBox(q);
  FormatComboBox->setObjectName(QStringLiteral("FormatComboBox"));
  // These texts serve as file extensions, and the extension selects the format when the image is
  // written. They are lower case, which setImageFormat() relies on.
  FormatComboBox->addItems(
    { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("tiff") });
  ScaleSpinBox = new ctkDoubleSpinBox(q);
  ScaleSpinBox->setObjectName(QStringLiteral("ScaleFactorSpinBox"));
  ScaleSpinBox->setRange(0.1, 10.);
  ScaleSpinBox->setSingleStep(0.5);
  ScaleSpinBox->setValue(1.);
  DelaySpinBox = new QSpinBox(q);
  DelaySpinBox->setObjectName(QStringLiteral("DelaySpinBox"));
  DelaySpinBox->setRange(0, 600);
  DelaySpinBox->setSuffix(ctkScreenshotDialog::tr(" s"));
  QFormLayout* form = new QFormLayout;
  form->addRow(ctkScreenshotDialog::tr("Output folder:"), DirectoryButton);
  form->addRow(ctkScreenshotDialog::tr("File name:"), BaseNameEdit);
  form->addRow(ctkScreenshotDialog::tr("Number:"), NumberSpinBox);
  form->addRow(ctkScreenshotDialog::tr("Format:"), FormatComboBox);
  form->addRow(ctkScreenshotDialog::tr("Scale factor:"), ScaleSpinBox);
  form->addRow(ctkScreenshotDialog::tr("Delay:"), DelaySpinBox);
  QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Close, q);
  // The apply role keeps the dialog open after a save, so several pictures can be taken in a row;
  // Close has the reject role and ends it.
  SaveButton = buttons->addButton(ctkScreenshotDialog::tr("Save"), QDialogButtonBox::ApplyRole);
  SaveButton->setObjectName(QStringLiteral("SaveButton"));
  QVBoxLayout* layout = new QVBoxLayout(q);
  layout->addLayout(form);
  layout->addWidget(buttons);
  DelayTimer = new QTimer(q);
  // One picture for each start; a repeating timer would go on saving.
  DelayTimer->setSingleShot(true);
  // The returned path is dropped here, so after a delay the caller learns the result from
  // screenshotSaved().
  QObject::connect(DelayTimer, &QTimer::timeout, q, [q]() { q->instantScreenshot(); });
  QObject::connect(SaveButton, &QPushButton::clicked, q, &ctkScreenshotDialog::saveScreenshot);
  QObject::connect(buttons, &QDialogButtonBox::rejected, q, &QDialog::reject);
}

// Builds folder/name_number.format, such as Untitled_3.png. instantScreenshot() reads the number
// back from after the last underscore, so the two must change together.
QString ctkScreenshotDialogPrivate::filePath(int number) const
{
  return QDir(DirectoryButton->directory())
    .filePath(QStringLiteral("%1_%2.%3").arg(BaseNameEdit->text()).arg(number).arg(FormatComboBox->currentText()));
}

//-----------------------------------------------------------------------------
ctkScreenshotDialog::ctkScreenshotDialog(QWidget* parent)
  : QDialog(parent)
  , d_ptr(new ctkScreenshotDialogPrivate(*this))
{
  Q_D(ctkScreenshotDialog);
  d->init();
}

// Must stay in this file, where the private class is complete and d_ptr can delete it.
ctkScreenshotDialog::~ctkScreenshotDialog() = default;

void ctkScreenshotDialog::setWidgetToGrab(QWidget* widget)
{
  Q_D(ctkScreenshotDialog);
  d->WidgetToGrab = widget;
}

void ctkScreenshotDialog::setBaseFileName(const QString& baseFileName)
{
  Q_D(ctkScreenshotDialog);
  d->BaseNameEdit->setText(baseFileName);
}

QString ctkScreenshotDialog::baseFileName() const
{
  Q_D(const ctkScreenshotDialog);
  return d->BaseNameEdit->text();
}

void ctkScreenshotDialog::setImageDirectory(const QString& directory)
{
  Q_D(ctkScreenshotDialog);
  d->DirectoryButton->setDirectory(directory);
}

QString ctkScreenshotDialog::imageDirectory() const
{
  Q_D(const ctkScreenshotDialog);
  return d->DirectoryButton->directory();
}

void ctkScreenshotDialog::setDelay(int seconds)
{
  Q_D(ctkScreenshotDialog);
  // The spin box limits the delay to 0 to 600 seconds, so -5 becomes 0 and means no delay.
  d->DelaySpinBox->setValue(seconds);
}

int ctkScreenshotDialog::delay() const
{
  Q_D(const ctkScreenshotDialog);
  return d->DelaySpinBox->value();
}

void ctkScreenshotDialog::setScaleFactor(double scale)
{
  Q_D(ctkScreenshotDialog);
  d->ScaleSpinBox->setValue(scale);
}

double ctkScreenshotDialog::scaleFactor() const
{
  Q_D(const ctkScreenshotDialog);
  return d->ScaleSpinBox->value();
}

void ctkScreenshotDialog::setImageNumber(int number)
{
  Q_D(ctkScreenshotDialog);
  d->NumberSpinBox->setValue(number);
}

int ctkScreenshotDialog::imageNumber() const
{
  Q_D(const ctkScreenshotDialog);
  return d->NumberSpinBox->value();
}

void ctkScreenshotDialog::setImageFormat(const QString& format)
{
  Q_D(ctkScreenshotDialog);
  // findText() is case sensitive by default, so lowering the case lets "PNG" match "png". A name
  // outside the list, such as "jpeg", is refused and the current format stays.
  const int index = d->FormatComboBox->findText(format.toLower());
  if (index < 0)
  {
    qWarning() << "ctkScreenshotDialog::setImageFormat: unknown format" << format;
    return;
  }
  d->FormatComboBox->setCurrentIndex(index);
}

QString ctkScreenshotDialog::imageFormat() const
{
  Q_D(const ctkScreenshotDialog);
  return d->FormatComboBox->currentText();
}

QString ctkScreenshotDialog::nextFilePath() const
{
  Q_D(const ctkScreenshotDialog);
  int number = d->NumberSpinBox->value();
  // Starts at the number shown and skips files that exist: with 3 and 4 taken, 3 leads to 5. At
  // the spin box maximum the loop ends even if that file exists, so the caller must test the
  // result. The spin box itself is not changed.
  while (QFileInfo::exists(d->filePath(number)) && number < d->NumberSpinBox->maximum())
  {
    ++number;
  }
  return d->filePath(number);
}

void ctkScreenshotDialog::saveScreenshot()
{
  Q_D(ctkScreenshotDialog);
  if (d->DelaySpinBox->value() <= 0)
  {
    instantScreenshot();
    return;
  }
  // QTimer counts in milliseconds; the largest delay gives 600000. Pressing Save again while the
  // timer runs restarts the countdown instead of adding a second picture.
  d->DelayTimer->start(d->DelaySpinBox->value() * 1000);
}

QString ctkScreenshotDialog::instantScreenshot()
{
  Q_D(ctkScreenshotDialog);
  // Tested at the moment of the grab and not when Save is pressed, since the widget may vanish in
  // between.
  if (!d->WidgetToGrab)
  {
    qWarning() << "ctkScreenshotDialog::instantScreenshot: no widget to grab";
    return QString();
  }
  const QString path = nextFilePath();
  // True only when the numbers up to the maximum are used up; stopping here keeps the last file
  // from being overwritten.
  if (QFileInfo::exists(path))
  {
    qWarning() << "ctkScreenshotDialog::instantScreenshot: no free file name left for" << baseFileName();
    return QString();
  }
  QImage image = d->WidgetToGrab->grab().toImage();
  const double scale = d->ScaleSpinBox->value();
  if (scale != 1.)
  {
    // At 1.5, 800 x 600 becomes 1200 x 900. The cast drops fractions, so 5 pixels at 0.1 would
    // give 0, and qMax keeps each side at 1 or more. Both sides already carry the same factor, so
    // the aspect ratio needs no further handling.
    image = image.scaled(qMax(1, int(image.width() * scale)), qMax(1, int(image.height() * scale)),
      Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  // On failure the number stays as it was and no signal is sent, so the next attempt can use the
  // same name.
  if (!image.save(path))
  {
    qWarning() << "ctkScreenshotDialog::instantScreenshot: could not write" << path;
    return QString();
  }
  // Takes the number from the path really used, as nextFilePath() may have skipped some:
  // Untitled_5.png gives 5, and the box moves to 6. Taking the last section allows underscores in
  // the base name. At the maximum the box clamps and stays there.
  d->NumberSpinBox->setValue(QFileInfo(path).completeBaseName().section(QLatin1Char('_'), -1).toInt() + 1);
  // Sent after the number has moved on, so a slot that calls nextFilePath() gets the name of the
  // following picture.
  emit screenshotSaved(path);
  return path;
}
