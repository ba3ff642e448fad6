/*
 * Collects the options for loading annotation files: a list of names and one of three kinds.
 * setFileNames() fills the controls from the chosen paths, the signals of the controls lead to
 * updateProperties(), and that method writes the current choice into the map returned by
 * mutableProperties().
 */
#include "qTarnelAnnotationsIOOptionsWidget.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

//-----------------------------------------------------------------------------
class qTarnelAnnotationsIOOptionsWidgetPrivate
{
public:
  void setupUi(QWidget* widget);
  QLineEdit* NameLineEdit = nullptr;
  QRadioButton* FiducialRadioButton = nullptr;
  QRadioButton* RulerRadioButton = nullptr;
  QRadioButton* ROIRadioButton = nullptr;
  // Created in the constructor and not in setupUi(), so it is null until then.
  QButtonGroup* ButtonGroup = nullptr;
};

//-----------------------------------------------------------------------------
void qTarnelAnnotationsIOOptionsWidgetPrivate::setupUi(QWidget* widget)
{
  widget->setObjectName("qTarnelAnnotationModuleIOOptionsWidget");
  widget->setWindowTitle(qTarnelAnnotationsIOOptionsWidget::tr("Volume Options"));
  QHBoxLayout* layout = new QHBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  this->NameLineEdit = new QLineEdit(widget);
  this->NameLineEdit->setObjectName("NameLineEdit");
  this->FiducialRadioButton = new QRadioButton(qTarnelAnnotationsIOOptionsWidget::tr("Fiducial"), widget);
  this->FiducialRadioButton->setObjectName("FiducialRadioButton");
  this->RulerRadioButton = new QRadioButton(qTarnelAnnotationsIOOptionsWidget::tr("Ruler"), widget);
  this->RulerRadioButton->setObjectName("RulerRadioButton");
  this->ROIRadioButton = new QRadioButton(qTarnelAnnotationsIOOptionsWidget::tr("ROI"), widget);
  this->ROIRadioButton->setObjectName("ROIRadioButton");
  // The element type is spelled out because the pointers are of different classes and no common
  // type would be deduced. The order of the list is the order in the layout.
  for (QWidget* control : std::initializer_list<QWidget*>{ this->NameLineEdit, this->FiducialRadioButton,
         this->RulerRadioButton, this->ROIRadioButton })
  {
    layout->addWidget(control);
  }
}

//-----------------------------------------------------------------------------
qTarnelAnnotationsIOOptionsWidget::qTarnelAnnotationsIOOptionsWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelAnnotationsIOOptionsWidgetPrivate)
{
  Q_D(qTarnelAnnotationsIOOptionsWidget);
  d->setupUi(this);
  d->ButtonGroup = new QButtonGroup(this);
  // Checking one button unchecks the others, so once the first is checked below, exactly one kind
  // is true in the properties.
  d->ButtonGroup->setExclusive(true);
  d->ButtonGroup->addButton(d->FiducialRadioButton);
  d->ButtonGroup->addButton(d->RulerRadioButton);
  d->ButtonGroup->addButton(d->ROIRadioButton);
  connect(d->ButtonGroup, SIGNAL(buttonClicked(QAbstractButton*)), this, SLOT(updateProperties()));
  connect(d->NameLineEdit, SIGNAL(textChanged(QString)), this, SLOT(updateProperties()));
  d->FiducialRadioButton->setChecked(true);
  // setChecked() does not emit buttonClicked(), so without this call the initial kind would be
  // missing from the properties.
  this->updateProperties();
}

//-----------------------------------------------------------------------------
qTarnelAnnotationsIOOptionsWidget::~qTarnelAnnotationsIOOptionsWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelAnnotationsIOOptionsWidget::updateProperties()
{
  Q_D(qTarnelAnnotationsIOOptionsWidget);
  qTarnelIO::IOProperties& properties = this->mutableProperties();
  const QString text = d->NameLineEdit->text();
  if (!text.isEmpty())
  {
    QStringList names;
    // The text "a; b" gives the names "a" and "b": trimming removes the blank that setFileNames()
    // puts after a semicolon. Empty pieces are kept, so "a;" gives two names, the second one
    // empty.
    for (const QString& piece : text.split(";"))
    {
      names << piece.trimmed();
    }
    properties["name"] = names;
  }
  else
  {
    // An empty field leaves no key at all, and a name from an earlier call does not linger.
    properties.remove("name");
  }
  properties["fiducial"] = d->FiducialRadioButton->isChecked();
  properties["ruler"] = d->RulerRadioButton->isChecked();
  properties["roi"] = d->ROIRadioButton->isChecked();
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsIOOptionsWidget::setFileName(const QString& fileName)
{
  // A single file is treated as a list of one, so names and kinds are worked out in one place.
  this->setFileNames(QStringList() << fileName);
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsIOOptionsWidget::setFileNames(const QStringList& fileNames)
{
  Q_D(qTarnelAnnotationsIOOptionsWidget);
  QStringList names;
  // The underscore is listed beside \b because it counts as a word character: in "scan_F_1" there
  // is no word boundary next to the F. A letter inside a word, as in "Foo", does not match, nor
  // does a lower-case one.
  const QRegularExpression fiducial("(\\b|_)(F)(\\b|_)");
  const QRegularExpression ruler("(\\b|_)(M)(\\b|_)");
  const QRegularExpression roi("(\\b|_)(R)(\\b|_)");
  for (const QString& path : fileNames)
  {
    const QFileInfo info(path);
    // baseName() stops at the first dot, so "a_M.x.txt" is tested as "a_M".
    const QString base = info.baseName();
    // Only paths of existing files add a name, but the letter is looked for in every path.
    if (info.isFile())
    {
      names << base;
    }
    // The kind from a lone letter of the name; the last file that has one decides.
    if (fiducial.match(base).hasMatch())
    {
      // click() is used and not setChecked(), so that buttonClicked() runs updateProperties(). The
      // tests are ordered, so "F_M" counts as a fiducial; a name without a match leaves the choice
      // as it is.
      d->FiducialRadioButton->click();
    }
    else if (ruler.match(base).hasMatch())
    {
      d->RulerRadioButton->click();
    }
    else if (roi.match(base).hasMatch())
    {
      d->ROIRadioButton->click();
    }
  }
  // Replaces what was typed before; if the text differs, textChanged() updates the properties. The
  // names "a" and "b" become "a; b", which updateProperties() splits again.
  d->NameLineEdit->setText(names.join("; "));
  this->Superclass::setFileNames(fileNames);
}
