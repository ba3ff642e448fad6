/*
 * Lets the user choose a coded term (category, type, type modifier, region, region modifier) with
 * a name and a colour. The choice is held in the Current... objects of the private class; the
 * tables and combo boxes are filled from the terminology logic, and their signals lead to slots
 * that look the picked code up again and copy the result into those objects. A loaded terminology
 * shows category and type tables, a colour node shows a colour table instead, and both write the
 * same state. Setting an entry from outside goes from terminology to category, type and region,
 * because each setter clears the choices that depend on it.
 */
#include "qTarnelTerminologyNavigatorWidget.h"

#include <tarnelFileReplacement.h>

#include "qKSDLSimpleColorTableView.h"

#include <vtkTarnelTerminologiesModuleLogic.h>
#include <vtkTarnelTerminologyCategory.h>
#include <vtkTarnelTerminologyEntry.h>
#include <vtkTarnelTerminologyType.h>

#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>

#include <qKSDLSortFilterColorProxyModel.h>

#include <ctkColorPickerButton.h>
#include <ctkComboBox.h>
#include <ctkExpandButton.h>
#include <ctkSearchBox.h>

#include <vtkKSDLColorNode.h>
#include <vtkKSDLScene.h>

#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QDebug>
#include <QVariantMap>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <set>

using CodeIdentifier = vtkTarnelTerminologiesModuleLogic::CodeIdentifier;

namespace
{
// Item data roles of the tables. Category and region rows carry the first two, type rows carry all
// five, and the None rows carry none of them. The modifier combo boxes use the first two numbers,
// written as text, as keys of a map. Filling and reading code must agree on them.
const int CodingSchemeDesignatorRole = Qt::UserRole + 100;
const int CodeValueRole = Qt::UserRole + 101;
const int CategoryCodingSchemeDesignatorRole = Qt::UserRole + 102;
const int CategoryCodeValueRole = Qt::UserRole + 103;
const int CategoryCodeMeaningRole = Qt::UserRole + 104;
// Upper limit of the stored list of recent names. The newest name is put in front, so when a 31st
// name arrives the one used longest ago drops out.
const int MaximumRecentContexts = 30;
// Holds a list of names, most recent first: terminology names and, for colour nodes, the node's
// name rather than its ID. setCurrentTerminology writes it and findTerminology hands it to the
// logic as the order of preference.
const char LastTerminologyContextsKey[] = "Terminology/LastTerminologyContexts";
// Holds the name of the region context picked last. setTerminologyEntry turns to it when the entry
// names no region context of its own.
const char LastRegionContextKey[] = "Terminology/LastRegionContext";
const char ShowCategorySelectorKey[] = "Terminology/ShowCategorySelector";
const char ShowRegionSelectorKey[] = "Terminology/ShowRegionSelector";
/// The setting holding the page where users can check their terminology
/// files, and its default.
const char ValidatorAddressKey[] = "Terminology/ValidatorAddress";
const char DefaultValidatorAddress[] = "https://tarnel.org/terminology-validator";

QString validatorAddress();

// Turns a null pointer into an empty string, so that the char pointer getters of coded entries can
// be compared, shown and stored without a check at each call.
QString text(const char* value)
{
  return QString::fromUtf8(value ? value : "");
}

// The test used throughout for whether something is chosen. The Current... objects are never null;
// an unchosen one has been emptied with Initialize(), so the code value tells, not the pointer. A
// null entry counts as not chosen.
bool hasCode(vtkCodedEntry* entry)
{
  return entry && entry->GetCodeValue() && *entry->GetCodeValue();
}

// Returns null when no core application is running, so callers test the result before reading or
// writing a setting.
QSettings* userSettings()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->userSettings() : nullptr;
}

// Makes a one-column list without headers whose cells cannot be edited. Tab is taken away from
// cell navigation so that it leaves the table for the next widget in the order set up by
// setupForm. Extended selection is asked for by the category table; the type and region tables
// hold one choice at a time.
QTableWidget* newTable(QWidget* parent, const QString& name, bool multiSelection)
{
  QTableWidget* table = new QTableWidget(parent);
  table->setObjectName(name);
  table->setColumnCount(1);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setTabKeyNavigation(false);
  table->setSelectionMode(multiSelection ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

// The default text is what the box shows while no item is current, that is at index -1. The size
// policy keeps long terminology names from widening the whole form.
ctkComboBox* newComboBox(QWidget* parent, const QString& name, const QString& defaultText)
{
  ctkComboBox* comboBox = new ctkComboBox(parent);
  comboBox->setObjectName(name);
  comboBox->setDefaultText(defaultText);
  comboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return comboBox;
}

ctkSearchBox* newSearchBox(QWidget* parent, const QString& name, const QString& placeholder)
{
  ctkSearchBox* searchBox = new ctkSearchBox(parent);
  searchBox->setObjectName(name);
  searchBox->setShowSearchIcon(true);
  searchBox->setPlaceholderText(placeholder);
  return searchBox;
}

QPushButton* newIconButton(QWidget* parent, const QString& name, const QString& icon)
{
  QPushButton* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setIcon(QIcon(icon));
  button->setIconSize(QSize(21, 21));
  return button;
}

QFrame* newFrame(QWidget* parent, const QString& name)
{
  QFrame* frame = new QFrame(parent);
  frame->setObjectName(name);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Raised);
  return frame;
}
// The address ends up inside an href attribute of a rich text message, hence the HTML escaping.
// The setting is read at each call, so a changed address is used from the next message on.
QString validatorAddress()
{
  QSettings* settings = userSettings();
  // A missing setting gives an invalid QVariant, whose text is empty, so a missing and an empty
  // setting both lead to the default.
  const QString address = settings ? settings->value(ValidatorAddressKey).toString() : QString();
  return (address.isEmpty() ? QString(DefaultValidatorAddress) : address).toHtmlEscaped();
}
} // namespace

//-----------------------------------------------------------------------------
// TerminologyInfoBundle

namespace
{
/// Scripts see a bundle as a dict of its fields, the entry as its
/// serialised text, and give one so.
void registerTerminologyInfoBundleType()
{
  using Bundle = qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle;
  // Registered under the short and the qualified name, because Qt looks types up by the text used
  // in a signal, slot or script call, and that text may be either of the two.
  qRegisterMetaType<Bundle>("TerminologyInfoBundle");
  qRegisterMetaType<Bundle>("qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle");
  // The map holds plain values; the entry is a VTK object and travels as its serialised text. The
  // keys must stay the same as in the converter below, which reads them back.
  QMetaType::registerConverter<Bundle, QVariantMap>([](const Bundle& bundle) {
    return QVariantMap{ { "terminologyEntry",
                          QString::fromStdString(vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(
                            bundle.GetTerminologyEntry())) },
      { "name", bundle.Name }, { "nameAutoGenerated", bundle.NameAutoGenerated }, { "color", bundle.Color },
      { "colorAutoGenerated", bundle.ColorAutoGenerated }, { "generatedColor", bundle.GeneratedColor } };
  });
  QMetaType::registerConverter<QVariantMap, Bundle>([](const QVariantMap& fields) {
    Bundle bundle;
    const QString entry = fields.value("terminologyEntry").toString();
    // An empty text is not handed to the parser; the entry then stays as the bundle's constructor
    // made it.
    if (!entry.isEmpty())
    {
      vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(entry.toStdString(), bundle.GetTerminologyEntry());
    }
    bundle.Name = fields.value("name").toString();
    bundle.NameAutoGenerated = fields.value("nameAutoGenerated", true).toBool();
    bundle.Color = fields.value("color").value<QColor>();
    bundle.ColorAutoGenerated = fields.value("colorAutoGenerated", true).toBool();
    bundle.GeneratedColor = fields.value("generatedColor").value<QColor>();
    return bundle;
  });
}
// Runs during static initialisation, when the library is loaded, so the type and its converters
// are known before a widget or script uses them. Qt refuses a second converter for the same pair
// of types, so this must not be called again.
Q_CONSTRUCTOR_FUNCTION(registerTerminologyInfoBundleType)
} // namespace

// New() returns an object with one reference, which this bundle owns and its destructor gives
// back. The entry pointer is thus set from construction on, which the assignment operator and the
// converters rely on.
qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle::TerminologyInfoBundle()
  : TerminologyEntry(vtkTarnelTerminologyEntry::New())
{
}

// The entry's content is copied into one owned by the bundle: the caller keeps its own object and
// may change or delete it afterwards. A null entry leaves the bundle with a newly made one.
qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle::TerminologyInfoBundle(vtkTarnelTerminologyEntry* entry,
  QString name, bool nameAutoGenerated, QColor color, bool colorAutoGenerated, QColor generatedColor)
  : Name(name)
  , NameAutoGenerated(nameAutoGenerated)
  , Color(color)
  , ColorAutoGenerated(colorAutoGenerated)
  , GeneratedColor(generatedColor)
  , TerminologyEntry(vtkTarnelTerminologyEntry::New())
{
  if (entry)
  {
    this->TerminologyEntry->Copy(entry);
  }
}

// Delegates to the default constructor first, so that there is an entry for the assignment to copy
// into.
qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle::TerminologyInfoBundle(const TerminologyInfoBundle& other)
  : TerminologyInfoBundle()
{
  *this = other;
}

// Gives back the one reference taken by New() in the constructor.
qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle::~TerminologyInfoBundle()
{
  this->TerminologyEntry->Delete();
}

// Copies the content of the other entry, not the pointer. If two bundles shared one entry, each
// destructor would give back the same single reference.
qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle&
qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle::operator=(const TerminologyInfoBundle& other)
{
  // Assigning a bundle to itself is stopped here, so that the entry is not copied onto itself.
  if (this == &other)
  {
    return *this;
  }
  this->TerminologyEntry->Copy(other.TerminologyEntry);
  this->Name = other.Name;
  this->NameAutoGenerated = other.NameAutoGenerated;
  this->Color = other.Color;
  this->ColorAutoGenerated = other.ColorAutoGenerated;
  this->GeneratedColor = other.GeneratedColor;
  return *this;
}

//-----------------------------------------------------------------------------
class qTarnelTerminologyNavigatorWidgetPrivate
{
  Q_DECLARE_PUBLIC(qTarnelTerminologyNavigatorWidget);

protected:
  // The public widget that owns this object; Q_Q reads it to emit signals and to connect slots. It
  // is set once in the constructor and is not owned here.
  qTarnelTerminologyNavigatorWidget* const q_ptr;

public:
  qTarnelTerminologyNavigatorWidgetPrivate(qTarnelTerminologyNavigatorWidget& object);
  void init();
  void setupForm();

  // Looks the logic up at each call instead of keeping a pointer, and returns null, with a log
  // line, when it cannot be found. Callers have to check the result.
  static vtkTarnelTerminologiesModuleLogic* terminologyLogic();

  void populateTerminologyComboBox();
  // A non-empty colour node ID selects colour-table mode, an empty one terminology mode. Node IDs
  // come from the item data of the combo boxes.
  void setCurrentTerminology(QString terminologyName, QString colorNodeID);
  void populateCategoryTable();
  QTableWidgetItem* findTableWidgetItemForCategory(vtkTarnelTerminologyCategory* category);
  // This and the setters for type, modifiers and region copy the object into the state first and
  // then look for its row or item. The result tells whether the widget lists it: false may well
  // mean that the term was taken but is hidden by a search text.
  bool setCurrentCategory(vtkTarnelTerminologyCategory* category);
  void updateWidgetFromCurrentCategory();

  void populateTypeTable();
  void populateTypeModifierComboBox();
  // Serves both the type and the region table, whose rows keep their codes under the same roles.
  QTableWidgetItem* findTableWidgetItemForType(QTableWidget* table, vtkTarnelTerminologyType* type);
  int findComboBoxIndexForModifier(ctkComboBox* comboBox, vtkTarnelTerminologyType* modifier);
  bool setCurrentType(vtkTarnelTerminologyType* type);
  bool setCurrentTypeModifier(vtkTarnelTerminologyType* modifier);

  void populateRegionContextComboBox();
  void setCurrentRegionContext(QString contextName);
  void populateRegionTable();
  void populateRegionModifierComboBox();
  bool setCurrentRegion(vtkTarnelTerminologyType* region);
  bool setCurrentRegionModifier(vtkTarnelTerminologyType* modifier);
  void copyContextToUserDirectory(QString filePath);

  void setNameFromCurrentTerminology();
  QColor terminologyRecommendedColor();
  void setRecommendedColorFromCurrentTerminology();
  QColor recommendedColorForType(const std::string& terminologyName, vtkTarnelTerminologyCategory* category,
    vtkTarnelTerminologyType* type);
  // Finds where an entry belongs. On success either the colour node ID is empty and the name is
  // that of a terminology, or the ID names a colour node and colorIndex is the row's index in it.
  bool findTerminology(vtkTarnelTerminologyEntry* entry, QString& terminologyName, QString& colorNodeID,
    int& colorIndex);

  /// Whether a type is selected (the current type has a code value).
  bool typeSelected() const { return hasCode(this->CurrentTypeObject); }

  // Form
  QFrame* frame_TerminologyEntry = nullptr;
  // ComboBox_Terminology and ComboBox_Terminology_2 hold the same items in the same order, one for
  // each mode. An index found in one is therefore used for the other too; anything added to or
  // removed from one must be done to both.
  ctkComboBox* ComboBox_Terminology = nullptr;
  QPushButton* pushButton_LoadTerminology = nullptr;
  QFrame* frame_Category = nullptr;
  ctkSearchBox* SearchBox_Category = nullptr;
  QTableWidget* tableWidget_Category = nullptr;
  QPushButton* pushButton_SelectAllCategories = nullptr;
  ctkExpandButton* CategoryExpandButton = nullptr;
  ctkSearchBox* SearchBox_Type = nullptr;
  QTableWidget* tableWidget_Type = nullptr;
  ctkComboBox* ComboBox_TypeModifier = nullptr;
  ctkExpandButton* RegionExpandButton = nullptr;
  QFrame* frame_Region = nullptr;
  ctkComboBox* ComboBox_RegionContext = nullptr;
  QPushButton* pushButton_LoadRegionContext = nullptr;
  ctkSearchBox* SearchBox_Region = nullptr;
  QTableWidget* tableWidget_Region = nullptr;
  ctkComboBox* ComboBox_RegionModifier = nullptr;
  // Holds the name and colour rows. A host can hide it as a whole with setOverrideSectionVisible.
  QFrame* frame_TerminologyOverride = nullptr;
  QLineEdit* lineEdit_Name = nullptr;
  QPushButton* pushButton_ResetName = nullptr;
  ctkColorPickerButton* ColorPickerButton_RecommendedRGB = nullptr;
  QPushButton* pushButton_ResetColor = nullptr;
  QFrame* frame_ColorTable = nullptr;
  ctkComboBox* ComboBox_Terminology_2 = nullptr;
  QPushButton* pushButton_LoadTerminology_2 = nullptr;
  QFrame* frame_ColorTableView = nullptr;

  // State
  QString CurrentTerminologyName;
  // Empty in terminology mode. When set, it is the node whose name terminologyEntry writes as the
  // terminology context name.
  QString CurrentColorNodeID;
  // The category of the chosen type. While several categories are selected and no type has been
  // picked it is empty; onTypeSelected then sets it from the picked row.
  vtkSmartPointer<vtkTarnelTerminologyCategory> CurrentCategoryObject;
  // The categories selected in the category table. populateTypeTable lists the types of all of
  // them and turns to CurrentCategoryObject when this list is empty.
  QList<vtkSmartPointer<vtkTarnelTerminologyCategory>> SelectedCategoryObjects;
  vtkSmartPointer<vtkTarnelTerminologyType> CurrentTypeObject;
  vtkSmartPointer<vtkTarnelTerminologyType> CurrentTypeModifierObject;
  QString CurrentRegionContextName;
  vtkSmartPointer<vtkTarnelTerminologyType> CurrentRegionObject;
  vtkSmartPointer<vtkTarnelTerminologyType> CurrentRegionModifierObject;
  // Text of the row that stands for no choice in the type and region tables. onTypeSelected
  // recognises the row by this text, so it is built once and used for both filling and comparing.
  QString NoneItemName;
  // True while the name follows the chosen terms: slots then renew the name after each change of
  // type, modifier or region. Editing the name field sets it to false, the reset button back to
  // true.
  bool NameAutoGenerated = true;
  // The same rule for the colour, which follows the type and the type modifier.
  bool ColorAutoGenerated = true;
  // The colour to use when neither the modifier nor the type recommends one. It starts as the
  // terminology's invalid colour and is replaced by setTerminologyInfo when a valid one is given.
  QColor GeneratedColor;
  bool TerminologyComboBoxPopulating = false;
  // Filling the region context box lets its signals through, so the first context becomes current.
  // This flag keeps that automatic choice from overwriting the stored name of the context last
  // picked.
  bool RegionContextComboBoxPopulating = false;
  qKSDLSimpleColorTableView* ColorTableView = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelTerminologyNavigatorWidgetPrivate::qTarnelTerminologyNavigatorWidgetPrivate(
  qTarnelTerminologyNavigatorWidget& object)
  : q_ptr(&object)
  , CurrentCategoryObject(vtkSmartPointer<vtkTarnelTerminologyCategory>::New())
  , CurrentTypeObject(vtkSmartPointer<vtkTarnelTerminologyType>::New())
  , CurrentTypeModifierObject(vtkSmartPointer<vtkTarnelTerminologyType>::New())
  , CurrentRegionObject(vtkSmartPointer<vtkTarnelTerminologyType>::New())
  , CurrentRegionModifierObject(vtkSmartPointer<vtkTarnelTerminologyType>::New())
{
  // The brackets set the row apart from real terms in the lists.
  this->NoneItemName = QString("[ ") + qTarnelTerminologyNavigatorWidget::tr("None") + " ]";
  const unsigned char* invalid = vtkTarnelTerminologyType::INVALID_COLOR;
  // Starting from the invalid colour means that, until a caller supplies a generated colour, a
  // term without a recommendation gets this one.
  this->GeneratedColor = QColor(invalid[0], invalid[1], invalid[2]);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::setupForm()
{
  Q_Q(qTarnelTerminologyNavigatorWidget);
  q->setObjectName("qTarnelTerminologyNavigatorWidget");
  q->setWindowTitle(qTarnelTerminologyNavigatorWidget::tr("qTarnelTerminologyNavigatorWidget"));
  q->resize(329, 455);
  QGridLayout* gridLayout_2 = new QGridLayout(q);
  gridLayout_2->setSpacing(4);
  gridLayout_2->setContentsMargins(4, 4, 4, 2);

  // Terminology mode
  this->frame_TerminologyEntry = newFrame(q, "frame_TerminologyEntry");
  this->frame_TerminologyEntry->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // The frame of this mode is in row 3 and that of the colour-table mode in row 4 of the same
  // grid. setCurrentTerminology shows one and hides the other, so they take each other's place.
  gridLayout_2->addWidget(this->frame_TerminologyEntry, 3, 1, 1, 1);
  QGridLayout* gridLayout_3 = new QGridLayout(this->frame_TerminologyEntry);
  gridLayout_3->setHorizontalSpacing(2);
  gridLayout_3->setVerticalSpacing(4);
  gridLayout_3->setContentsMargins(0, 0, 0, 2);

  QFrame* frame = newFrame(this->frame_TerminologyEntry, "frame");
  // Columns of the inner grid from left to right: category frame, its expand button, type list,
  // region expand button, region frame. The terminology box spans the first three in row 0, the
  // region parts run down rows 0 to 3, and name and colour lie across all five in row 4.
  gridLayout_3->addWidget(frame, 0, 0, 1, 3);
  QHBoxLayout* horizontalLayout = new QHBoxLayout(frame);
  horizontalLayout->setSpacing(4);
  horizontalLayout->setContentsMargins(0, 0, 0, 0);
  this->ComboBox_Terminology =
    newComboBox(frame, "ComboBox_Terminology", qTarnelTerminologyNavigatorWidget::tr("Select terminology..."));
  horizontalLayout->addWidget(this->ComboBox_Terminology);
  this->pushButton_LoadTerminology =
    newIconButton(frame, "pushButton_LoadTerminology", ":/Icons/Small/TarnelAddData.png");
  this->pushButton_LoadTerminology->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  horizontalLayout->addWidget(this->pushButton_LoadTerminology);

  this->frame_Category = newFrame(this->frame_TerminologyEntry, "frame_Category");
  gridLayout_3->addWidget(this->frame_Category, 1, 0, 3, 1);
  QVBoxLayout* verticalLayout_2 = new QVBoxLayout(this->frame_Category);
  verticalLayout_2->setSpacing(4);
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);
  this->SearchBox_Category =
    newSearchBox(this->frame_Category, "SearchBox_Category", qTarnelTerminologyNavigatorWidget::tr("Category..."));
  verticalLayout_2->addWidget(this->SearchBox_Category);
  // The one table with multiple selection: the type list can then cover several categories at
  // once.
  this->tableWidget_Category = newTable(this->frame_Category, "tableWidget_Category", true);
  verticalLayout_2->addWidget(this->tableWidget_Category);
  this->pushButton_SelectAllCategories =
    new QPushButton(qTarnelTerminologyNavigatorWidget::tr("Select all"), this->frame_Category);
  this->pushButton_SelectAllCategories->setObjectName("pushButton_SelectAllCategories");
  verticalLayout_2->addWidget(this->pushButton_SelectAllCategories);
  this->CategoryExpandButton = new ctkExpandButton(this->frame_TerminologyEntry);
  this->CategoryExpandButton->setObjectName("CategoryExpandButton");
  this->CategoryExpandButton->setCheckable(true);
  // Both expand buttons start checked, to agree with their frames, which start shown. init applies
  // the stored state later, when the toggled signals are connected.
  this->CategoryExpandButton->setChecked(true);
  this->CategoryExpandButton->setMirrorOnExpand(true);
  gridLayout_3->addWidget(this->CategoryExpandButton, 1, 1, 3, 1);

  this->SearchBox_Type = newSearchBox(this->frame_TerminologyEntry, "SearchBox_Type",
    qTarnelTerminologyNavigatorWidget::tr("Property type..."));
  gridLayout_3->addWidget(this->SearchBox_Type, 1, 2, 1, 1);
  this->tableWidget_Type = newTable(this->frame_TerminologyEntry, "tableWidget_Type", false);
  gridLayout_3->addWidget(this->tableWidget_Type, 2, 2, 1, 1);
  this->ComboBox_TypeModifier = newComboBox(this->frame_TerminologyEntry, "ComboBox_TypeModifier",
    qTarnelTerminologyNavigatorWidget::tr("No type modifier"));
  gridLayout_3->addWidget(this->ComboBox_TypeModifier, 3, 2, 1, 1);

  this->RegionExpandButton = new ctkExpandButton(this->frame_TerminologyEntry);
  this->RegionExpandButton->setObjectName("RegionExpandButton");
  this->RegionExpandButton->setCheckable(true);
  this->RegionExpandButton->setChecked(true);
  gridLayout_3->addWidget(this->RegionExpandButton, 0, 3, 4, 1);
  this->frame_Region = newFrame(this->frame_TerminologyEntry, "frame_Region");
  gridLayout_3->addWidget(this->frame_Region, 0, 4, 4, 1);
  QVBoxLayout* verticalLayout = new QVBoxLayout(this->frame_Region);
  verticalLayout->setSpacing(4);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  QHBoxLayout* horizontalLayout_2 = new QHBoxLayout;
  horizontalLayout_2->setSpacing(4);
  verticalLayout->addLayout(horizontalLayout_2);
  this->ComboBox_RegionContext = newComboBox(this->frame_Region, "ComboBox_RegionContext",
    qTarnelTerminologyNavigatorWidget::tr("Select region context..."));
  horizontalLayout_2->addWidget(this->ComboBox_RegionContext);
  this->pushButton_LoadRegionContext =
    newIconButton(this->frame_Region, "pushButton_LoadRegionContext", ":/Icons/Small/TarnelAddData.png");
  this->pushButton_LoadRegionContext->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  horizontalLayout_2->addWidget(this->pushButton_LoadRegionContext);
  this->SearchBox_Region =
    newSearchBox(this->frame_Region, "SearchBox_Region", qTarnelTerminologyNavigatorWidget::tr("Region..."));
  verticalLayout->addWidget(this->SearchBox_Region);
  this->tableWidget_Region = newTable(this->frame_Region, "tableWidget_Region", false);
  verticalLayout->addWidget(this->tableWidget_Region);
  this->ComboBox_RegionModifier = newComboBox(this->frame_Region, "ComboBox_RegionModifier",
    qTarnelTerminologyNavigatorWidget::tr("No region modifier"));
  verticalLayout->addWidget(this->ComboBox_RegionModifier);

  this->frame_TerminologyOverride = new QFrame(this->frame_TerminologyEntry);
  this->frame_TerminologyOverride->setObjectName("frame_TerminologyOverride");
  this->frame_TerminologyOverride->setFrameShape(QFrame::NoFrame);
  gridLayout_3->addWidget(this->frame_TerminologyOverride, 4, 0, 1, 5);
  QGridLayout* gridLayout_4 = new QGridLayout(this->frame_TerminologyOverride);
  gridLayout_4->setContentsMargins(4, 0, 0, 0);
  QLabel* label_Name = new QLabel(qTarnelTerminologyNavigatorWidget::tr("Name:"), this->frame_TerminologyOverride);
  label_Name->setObjectName("label_Name");
  gridLayout_4->addWidget(label_Name, 0, 0);
  this->lineEdit_Name = new QLineEdit(this->frame_TerminologyOverride);
  this->lineEdit_Name->setObjectName("lineEdit_Name");
  gridLayout_4->addWidget(this->lineEdit_Name, 0, 1);
  this->pushButton_ResetName =
    newIconButton(this->frame_TerminologyOverride, "pushButton_ResetName", ":/Icons/ResetProperty.png");
  gridLayout_4->addWidget(this->pushButton_ResetName, 0, 2);
  QLabel* label = new QLabel(qTarnelTerminologyNavigatorWidget::tr("Color:"), this->frame_TerminologyOverride);
  label->setObjectName("label");
  gridLayout_4->addWidget(label, 1, 0);
  this->ColorPickerButton_RecommendedRGB = new ctkColorPickerButton(this->frame_TerminologyOverride);
  this->ColorPickerButton_RecommendedRGB->setObjectName("ColorPickerButton_RecommendedRGB");
  this->ColorPickerButton_RecommendedRGB->setDisplayColorName(false);
  gridLayout_4->addWidget(this->ColorPickerButton_RecommendedRGB, 1, 1);
  this->pushButton_ResetColor =
    newIconButton(this->frame_TerminologyOverride, "pushButton_ResetColor", ":/Icons/ResetProperty.png");
  gridLayout_4->addWidget(this->pushButton_ResetColor, 1, 2);

  // Colour-table mode
  this->frame_ColorTable = newFrame(q, "frame_ColorTable");
  gridLayout_2->addWidget(this->frame_ColorTable, 4, 1, 1, 1);
  QGridLayout* gridLayout = new QGridLayout(this->frame_ColorTable);
  gridLayout->setHorizontalSpacing(2);
  gridLayout->setVerticalSpacing(4);
  gridLayout->setContentsMargins(0, 0, 0, 2);
  this->ComboBox_Terminology_2 = newComboBox(this->frame_ColorTable, "ComboBox_Terminology_2",
    qTarnelTerminologyNavigatorWidget::tr("Select terminology..."));
  gridLayout->addWidget(this->ComboBox_Terminology_2, 0, 0);
  this->pushButton_LoadTerminology_2 =
    newIconButton(this->frame_ColorTable, "pushButton_LoadTerminology_2", ":/Icons/Small/TarnelAddData.png");
  this->pushButton_LoadTerminology_2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  gridLayout->addWidget(this->pushButton_LoadTerminology_2, 0, 1);
  this->frame_ColorTableView = newFrame(this->frame_ColorTable, "frame_ColorTableView");
  gridLayout->addWidget(this->frame_ColorTableView, 1, 0, 1, 2);

  // The frames follow their buttons from here on, so code that wants to open or close a section
  // changes the button and not the frame.
  QObject::connect(this->CategoryExpandButton, SIGNAL(toggled(bool)), this->frame_Category, SLOT(setVisible(bool)));
  QObject::connect(this->RegionExpandButton, SIGNAL(toggled(bool)), this->frame_Region, SLOT(setVisible(bool)));
  // setTabOrder places its second widget behind its first, so the calls form a chain and have to
  // stay in this sequence. It starts at the type search, goes through type, region and
  // terminology, and ends at the category parts.
  QWidget::setTabOrder(this->SearchBox_Type, this->tableWidget_Type);
  QWidget::setTabOrder(this->tableWidget_Type, this->ComboBox_TypeModifier);
  QWidget::setTabOrder(this->ComboBox_TypeModifier, this->SearchBox_Region);
  QWidget::setTabOrder(this->SearchBox_Region, this->tableWidget_Region);
  QWidget::setTabOrder(this->tableWidget_Region, this->ComboBox_RegionModifier);
  QWidget::setTabOrder(this->ComboBox_RegionModifier, this->ComboBox_Terminology);
  QWidget::setTabOrder(this->ComboBox_Terminology, this->pushButton_LoadTerminology);
  QWidget::setTabOrder(this->pushButton_LoadTerminology, this->RegionExpandButton);
  QWidget::setTabOrder(this->RegionExpandButton, this->ComboBox_RegionContext);
  QWidget::setTabOrder(this->ComboBox_RegionContext, this->pushButton_LoadRegionContext);
  QWidget::setTabOrder(this->pushButton_LoadRegionContext, this->SearchBox_Category);
  QWidget::setTabOrder(this->SearchBox_Category, this->tableWidget_Category);
  QWidget::setTabOrder(this->tableWidget_Category, this->CategoryExpandButton);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::init()
{
  Q_Q(qTarnelTerminologyNavigatorWidget);
  // Everything below uses the widgets made here, so the form comes first. The colour table view is
  // not part of it and is put into its empty frame right after.
  this->setupForm();

  this->ColorTableView = new qKSDLSimpleColorTableView(q);
  this->ColorTableView->setObjectName("ColorTableView");
  // Hides empty colours, so a row number in the view is not a colour index: with entry 1 of three
  // empty, entry 2 can stand in row 1. The code therefore goes through the view's own index
  // methods.
  this->ColorTableView->sortFilterProxyModel()->setShowEmptyColors(false);
  QHBoxLayout* colorTableLayout = new QHBoxLayout(this->frame_ColorTableView);
  colorTableLayout->setContentsMargins(0, 0, 0, 0);
  colorTableLayout->addWidget(this->ColorTableView);

  // The boxes of both modes lead to the same slot, which finds out from sender() which one
  // changed.
  QObject::connect(this->ComboBox_Terminology, SIGNAL(currentIndexChanged(int)), q,
    SLOT(onTerminologySelectionChanged(int)));
  QObject::connect(this->ComboBox_Terminology_2, SIGNAL(currentIndexChanged(int)), q,
    SLOT(onTerminologySelectionChanged(int)));
  QObject::connect(this->tableWidget_Category, SIGNAL(itemSelectionChanged()), q, SLOT(onCategorySelectionChanged()));
  QObject::connect(this->pushButton_SelectAllCategories, SIGNAL(clicked()), q,
    SLOT(onSelectAllCategoriesButtonClicked()));
  QObject::connect(this->tableWidget_Type, SIGNAL(currentItemChanged(QTableWidgetItem*, QTableWidgetItem*)), q,
    SLOT(onTypeSelected(QTableWidgetItem*, QTableWidgetItem*)));
  QObject::connect(this->tableWidget_Type, SIGNAL(cellDoubleClicked(int, int)), q,
    SLOT(onTypeCellDoubleClicked(int, int)));
  QObject::connect(this->ComboBox_TypeModifier, SIGNAL(currentIndexChanged(int)), q,
    SLOT(onTypeModifierSelectionChanged(int)));
  QObject::connect(this->SearchBox_Category, SIGNAL(textChanged(QString)), q,
    SLOT(onCategorySearchTextChanged(QString)));
  QObject::connect(this->SearchBox_Type, SIGNAL(textChanged(QString)), q, SLOT(onTypeSearchTextChanged(QString)));
  QObject::connect(this->ComboBox_RegionContext, SIGNAL(currentIndexChanged(int)), q,
    SLOT(onRegionContextSelectionChanged(int)));
  QObject::connect(this->tableWidget_Region, SIGNAL(currentItemChanged(QTableWidgetItem*, QTableWidgetItem*)), q,
    SLOT(onRegionSelected(QTableWidgetItem*, QTableWidgetItem*)));
  QObject::connect(this->ComboBox_RegionModifier, SIGNAL(currentIndexChanged(int)), q,
    SLOT(onRegionModifierSelectionChanged(int)));
  QObject::connect(this->SearchBox_Region, SIGNAL(textChanged(QString)), q, SLOT(onRegionSearchTextChanged(QString)));
  QObject::connect(this->lineEdit_Name, SIGNAL(textChanged(QString)), q, SLOT(onNameChanged(QString)));
  QObject::connect(this->pushButton_ResetName, SIGNAL(clicked()), q, SLOT(onResetNameClicked()));
  QObject::connect(this->ColorPickerButton_RecommendedRGB, SIGNAL(colorChanged(QColor)), q,
    SLOT(onColorChanged(QColor)));
  QObject::connect(this->pushButton_ResetColor, SIGNAL(clicked()), q, SLOT(onResetColorClicked()));
  // The selection model exists because the view's constructor has already set its model. Giving
  // the view another model later would replace the selection model, and this connection would stay
  // with the old one.
  QObject::connect(this->ColorTableView->selectionModel(),
    SIGNAL(selectionChanged(const QItemSelection&, const QItemSelection&)), q,
    SLOT(onColorSelected(const QItemSelection&, const QItemSelection&)));
  QObject::connect(this->ColorTableView, SIGNAL(doubleClicked(const QModelIndex&)), q,
    SLOT(onColorRowDoubleClicked(const QModelIndex&)));

  // The form starts with its choices disabled. setCurrentTerminology enables the category parts,
  // and the region parts follow the anatomy flag of the chosen category. The type table stays
  // enabled throughout.
  this->tableWidget_Category->setEnabled(false);
  this->SearchBox_Category->setEnabled(false);
  this->SearchBox_Type->setEnabled(false);
  this->ComboBox_TypeModifier->setEnabled(false);
  this->SearchBox_Region->setEnabled(false);
  this->tableWidget_Region->setEnabled(false);
  this->ComboBox_RegionModifier->setEnabled(false);
  this->tableWidget_Type->setEnabled(true);

  // With nothing stored yet both sections are closed: the buttons were checked in setupForm, so
  // setting them to false emits toggled and hides the frames.
  if (qTarnelApplication::application() && userSettings())
  {
    this->CategoryExpandButton->setChecked(userSettings()->value(ShowCategorySelectorKey, false).toBool());
    this->RegionExpandButton->setChecked(userSettings()->value(ShowRegionSelectorKey, false).toBool());
  }
  // Makes the two reset buttons squares no higher than the name field, so that their icons do not
  // stretch the rows.
  const int side = this->lineEdit_Name->sizeHint().height();
  this->pushButton_ResetName->setMaximumSize(side, side);
  this->pushButton_ResetColor->setMaximumSize(side, side);
  this->ColorPickerButton_RecommendedRGB->setDialogOptions(ctkColorPickerButton::ColorDialogOptions(12));

  QObject::connect(this->pushButton_LoadTerminology, SIGNAL(clicked()), q, SLOT(onLoadTerminologyClicked()));
  QObject::connect(this->pushButton_LoadTerminology_2, SIGNAL(clicked()), q, SLOT(onLoadTerminologyClicked()));
  QObject::connect(this->pushButton_LoadRegionContext, SIGNAL(clicked()), q, SLOT(onLoadRegionContextClicked()));

  // Filled last, when the slots are connected. The terminology boxes block their signals during
  // filling, so no terminology becomes current here; that waits for an entry or a pick by the
  // user. The region context box does not block them, so its first context becomes current at
  // once.
  this->populateTerminologyComboBox();
  this->populateRegionContextComboBox();
}

//-----------------------------------------------------------------------------
vtkTarnelTerminologiesModuleLogic* qTarnelTerminologyNavigatorWidgetPrivate::terminologyLogic()
{
  // The two ways to fail, no core application and no such module logic, are logged apart. The
  // second also covers a logic of an unexpected class, for which SafeDownCast gives null.
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (!app)
  {
    qCritical() << Q_FUNC_INFO << ": Terminologies logic is not found (not a Tarnel core application instance)";
    return nullptr;
  }
  vtkTarnelTerminologiesModuleLogic* logic =
    vtkTarnelTerminologiesModuleLogic::SafeDownCast(app->moduleLogic("Terminologies"));
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Terminologies logic is not found";
  }
  return logic;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::populateTerminologyComboBox()
{
  // Clearing and adding items changes the current index. Without the blockers, which last until
  // the method returns, that would run onTerminologySelectionChanged on a half-filled list and
  // reset the choices made so far.
  QSignalBlocker blocker(this->ComboBox_Terminology);
  QSignalBlocker blocker2(this->ComboBox_Terminology_2);
  this->ComboBox_Terminology->clear();
  this->ComboBox_Terminology_2->clear();
  // Without the logic both boxes stay empty, and findTerminology then answers false for each
  // entry.
  vtkTarnelTerminologiesModuleLogic* logic = terminologyLogic();
  if (!logic)
  {
    return;
  }
  this->TerminologyComboBoxPopulating = true;
  std::vector<std::string> names;
  logic->GetLoadedTerminologyNames(names);
  // Loaded terminologies are added first and without item data. An item's empty data is what later
  // tells a terminology from a colour node.
  for (const std::string& name : names)
  {
    this->ComboBox_Terminology->addItem(QString::fromStdString(name));
    this->ComboBox_Terminology_2->addItem(QString::fromStdString(name));
  }
  if (vtkKSDLScene* scene = logic->GetKSDLScene())
  {
    // Colour nodes follow, with the node ID as item data. With terminologies A and B and one node,
    // items 0 and 1 have empty data and item 2 has the node's ID. IDs that do not lead to a named
    // colour node are passed over.
    for (const std::string& id : logic->GetCompatibleColorNodeIDs())
    {
      vtkKSDLColorNode* colorNode = vtkKSDLColorNode::SafeDownCast(scene->GetNodeByID(id.c_str()));
      if (colorNode && colorNode->GetName())
      {
        this->ComboBox_Terminology->addItem(text(colorNode->GetName()), QString::fromStdString(id));
        this->ComboBox_Terminology_2->addItem(text(colorNode->GetName()), QString::fromStdString(id));
      }
    }
  }
  this->TerminologyComboBoxPopulating = false;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::setCurrentTerminology(QString terminologyName, QString colorNodeID)
{
  Q_Q(qTarnelTerminologyNavigatorWidget);
  vtkTarnelTerminologiesModuleLogic* logic = terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access terminology logic";
    return;
  }
  // Choosing the same source again changes nothing, so the category and type picked so far are
  // kept. Both values are compared, since a colour node may bear the name of a terminology.
  if (terminologyName == this->CurrentTerminologyName && colorNodeID == this->CurrentColorNodeID)
  {
    return;
  }
  // A colour node is found by its ID, because names need not be unique; a terminology has no ID
  // and is found by exact, case-sensitive name. If neither is listed the index is -1 and the boxes
  // show their default text.
  const int index = colorNodeID.isEmpty()
                      ? this->ComboBox_Terminology->findText(terminologyName, Qt::MatchExactly | Qt::MatchCaseSensitive)
                      : this->ComboBox_Terminology->findData(colorNodeID);
  {
    // Blocked because this method is itself called from the slot of these boxes; the change of
    // index would lead straight back into it.
    QSignalBlocker blocker(this->ComboBox_Terminology);
    QSignalBlocker blocker2(this->ComboBox_Terminology_2);
    this->ComboBox_Terminology->setCurrentIndex(index);
    this->ComboBox_Terminology_2->setCurrentIndex(index);
  }
  // Moves the chosen name to the front of the stored list. With A, B, C stored, choosing C gives
  // C, A, B: the old place is removed first, so that a name does not appear twice.
  if (!this->TerminologyComboBoxPopulating && userSettings())
  {
    QString entry = terminologyName;
    if (!colorNodeID.isEmpty() && logic->GetKSDLScene())
    {
      vtkKSDLColorNode* colorNode =
        vtkKSDLColorNode::SafeDownCast(logic->GetKSDLScene()->GetNodeByID(colorNodeID.toUtf8().constData()));
      // If the node is gone or has no name, the name passed in by the caller is stored instead.
      if (colorNode && colorNode->GetName())
      {
        entry = text(colorNode->GetName());
      }
    }
    QStringList recent = userSettings()->value(LastTerminologyContextsKey).toStringList();
    recent.removeOne(entry);
    recent.prepend(entry);
    userSettings()->setValue(LastTerminologyContextsKey, QStringList(recent.mid(0, MaximumRecentContexts)));
  }
  // The old choice is cleared before the tables are filled, since the filling methods look for the
  // current codes in the new rows. With no current category populateCategoryTable selects all
  // rows.
  this->CurrentCategoryObject->Initialize();
  this->CurrentTypeObject->Initialize();
  this->CurrentTypeModifierObject->Initialize();
  this->CurrentTerminologyName = terminologyName;
  this->CurrentColorNodeID = colorNodeID;
  const bool terminologyMode = colorNodeID.isEmpty();
  if (terminologyMode)
  {
    // The order matters. Selecting rows in the category table runs onCategorySelectionChanged,
    // which renews SelectedCategoryObjects; the type table is built from those, and the modifiers
    // depend on the type.
    this->populateCategoryTable();
    this->populateTypeTable();
    this->populateTypeModifierComboBox();
    if (this->tableWidget_Category->rowCount() > 0)
    {
      this->tableWidget_Category->setEnabled(true);
      this->SearchBox_Category->setEnabled(true);
    }
    else
    {
      // Without categories there are no types to search and no modifiers to pick.
      this->SearchBox_Type->setEnabled(false);
      this->ComboBox_TypeModifier->setEnabled(false);
      // The category search stays usable, so that a filter that emptied
      // the table can be undone.
      this->tableWidget_Category->setEnabled(!this->SearchBox_Category->text().isEmpty());
      this->SearchBox_Category->setEnabled(true);
    }
  }
  else
  {
    // With no scene, or an ID that no longer leads to a colour node, null is passed on and the
    // colour table is emptied.
    vtkKSDLScene* scene = logic->GetKSDLScene();
    this->ColorTableView->setKSDLColorNode(
      scene ? vtkKSDLColorNode::SafeDownCast(scene->GetNodeByID(colorNodeID.toUtf8().constData())) : nullptr);
  }
  // One frame is visible at a time. Other code relies on this to find out the mode, for instance
  // setInitialFocus by way of the colour table's visibility.
  this->frame_TerminologyEntry->setVisible(terminologyMode);
  this->frame_ColorTable->setVisible(!terminologyMode);
  // Tested rather than sent as false: with text in the type search there is no None row, so
  // filling the table may already have picked the first type that matches.
  emit q->selectionValidityChanged(this->typeSelected());
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::populateCategoryTable()
{
  this->tableWidget_Category->clearContents();
  // Without a terminology the table has no rows at all; in contrast to the type and region tables
  // there is no None row here.
  if (this->CurrentTerminologyName.isEmpty())
  {
    this->tableWidget_Category->setRowCount(0);
    return;
  }
  vtkTarnelTerminologiesModuleLogic* logic = terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access terminology logic";
    return;
  }
  std::vector<CodeIdentifier> categories;
  // The logic does the filtering: the search text is passed along and the list that comes back is
  // shown as it is.
  logic->FindCategoriesInTerminology(this->CurrentTerminologyName.toUtf8().constData(), categories,
    this->SearchBox_Category->text().toUtf8().constData());
  this->tableWidget_Category->setRowCount(static_cast<int>(categories.size()));
  QTableWidgetItem* current = nullptr;
  for (size_t row = 0; row < categories.size(); ++row)
  {
    const CodeIdentifier& code = categories[row];
    QTableWidgetItem* item = new QTableWidgetItem(QString::fromStdString(code.CodeMeaning));
    item->setData(CodingSchemeDesignatorRole, QString::fromStdString(code.CodingSchemeDesignator));
    item->setData(CodeValueRole, QString::fromStdString(code.CodeValue));
    this->tableWidget_Category->setItem(static_cast<int>(row), 0, item);
    // The current category is recognised by coding scheme and code value, not by its meaning,
    // since different codes may share a text.
    if (hasCode(this->CurrentCategoryObject) && this->CurrentCategoryObject->GetCodingSchemeDesignator() &&
        code.CodingSchemeDesignator == this->CurrentCategoryObject->GetCodingSchemeDesignator() &&
        code.CodeValue == this->CurrentCategoryObject->GetCodeValue())
    {
      current = item;
    }
  }
  // Making the current category's row current also selects it alone, which limits the type list to
  // that category. With no current category among the rows, all are selected and the types of all
  // listed categories are offered.
  if (current)
  {
    this->tableWidget_Category->setCurrentItem(current);
  }
  else
  {
    this->tableWidget_Category->selectAll();
  }
}

//-----------------------------------------------------------------------------
QTableWidgetItem* qTarnelTerminologyNavigatorWidgetPrivate::findTableWidgetItemForCategory(
  vtkTarnelTerminologyCategory* category)
{
  // A category needs both a coding scheme and a code value to be looked up; with either missing no
  // row can match.
  if (!category || !hasCode(category) || !category->GetCodingSchemeDesignator() ||
      !*category->GetCodingSchemeDesignator())
  {
    return nullptr;
  }
  // The exact meaning text narrows the rows down, then the codes decide between rows of the same
  // text. Both have to match for a row to be found.
  for (QTableWidgetItem* item :
    this->tableWidget_Category->findItems(text(category->GetCodeMeaning()), Qt::MatchExactly | Qt::MatchCaseSensitive))
  {
    if (item->data(CodingSchemeDesignatorRole).toString() == text(category->GetCodingSchemeDesignator()) &&
        item->data(CodeValueRole).toString() == text(category->GetCodeValue()))
    {
      return item;
    }
  }
  return nullptr;
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologyNavigatorWidgetPrivate::setCurrentCategory(vtkTarnelTerminologyCategory* category)
{
  Q_Q(qTarnelTerminologyNavigatorWidget);
  // Type, modifier and region belong to the former category, so they are dropped before the new
  // one is looked at. A caller that wants to set them has to do so after this call, as
  // setTerminologyEntry does.
  this->CurrentTypeObject->Initialize();
  this->CurrentTypeModifierObject->Initialize();
  this->CurrentRegionObject->Initialize();
  this->CurrentRegionModifierObject->Initialize();
  // Null empties the category too and stops there, with the tables left as they are.
  if (!category)
  {
    this->CurrentCategoryObject->Initialize();
    return false;
  }
  // Only the state changes: the selected rows of the category table stay, so the type list still
  // covers SelectedCategoryObjects when there are some. The copy has to precede the refills, which
  // read the current category.
  this->CurrentCategoryObject->Copy(category);
  this->populateTypeTable();
  this->populateTypeModifierComboBox();
  // The region state was cleared above, so the table gives up its current row as well.
  this->tableWidget_Region->setCurrentItem(nullptr);
  this->populateRegionModifierComboBox();
  this->updateWidgetFromCurrentCategory();
  // A category alone is not a complete choice. A following setCurrentType reports true again.
  emit q->selectionValidityChanged(false);
  return this->findTableWidgetItemForCategory(category) != nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::updateWidgetFromCurrentCategory()
{
  Q_Q(qTarnelTerminologyNavigatorWidget);
  // A single row leaves no real choice of type; with the search box empty it is the None row. The
  // modifier box is then switched off.
  if (this->tableWidget_Type->rowCount() == 1)
  {
    this->ComboBox_TypeModifier->setEnabled(false);
  }
  else
  {
    this->SearchBox_Type->setEnabled(true);
  }
  // Regions can be chosen for categories whose anatomy flag is set; for others the region controls
  // are disabled together.
  const bool anatomy = this->CurrentCategoryObject->GetShowAnatomy();
  this->ComboBox_RegionContext->setEnabled(anatomy);
  this->tableWidget_Region->setEnabled(anatomy);
  this->SearchBox_Region->setEnabled(anatomy);
  // Stays off until setCurrentRegion has a region that comes with modifiers.
  this->ComboBox_RegionModifier->setEnabled(false);
  // An open section keeps its button enabled, so that the user can close it for categories without
  // regions too. A closed one can be opened only when there is something to choose in it.
  if (this->RegionExpandButton->isChecked())
  {
    this->RegionExpandButton->setEnabled(true);
    return;
  }
  this->RegionExpandButton->setEnabled(anatomy);
  if (anatomy)
  {
    // The collapsed region section blinks twice: a region can be chosen.
    this->RegionExpandButton->setDown(true);
    // setDown changes only how the button looks; it emits no click and does not toggle the
    // section. The button goes down at 0, 100 and 200 ms and up at 50, 150 and 250 ms. The last
    // step has to be an up, or the button would stay drawn as pressed.
    QTimer::singleShot(50, q, SLOT(onRegionExpandButtonUp()));
    QTimer::singleShot(100, q, SLOT(onRegionExpandButtonDown()));
    QTimer::singleShot(150, q, SLOT(onRegionExpandButtonUp()));
    QTimer::singleShot(200, q, SLOT(onRegionExpandButtonDown()));
    QTimer::singleShot(250, q, SLOT(onRegionExpandButtonUp()));
  }
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::populateTypeTable()
{
  this->tableWidget_Type->clearContents();
  // Plain pointers borrowed from the smart pointers of the state. They are used until the rows are
  // built; the slots that may replace SelectedCategoryObjects run on later changes of selection.
  QList<vtkTarnelTerminologyCategory*> categories;
  for (const auto& category : this->SelectedCategoryObjects)
  {
    categories << category.GetPointer();
  }
  // With no rows selected in the category table, a category set from code still supplies the
  // types.
  if (categories.isEmpty() && hasCode(this->CurrentCategoryObject))
  {
    categories << this->CurrentCategoryObject.GetPointer();
  }
  // Nothing to list, so the table shows the None row alone. When that changes the current row,
  // onTypeSelected runs and clears the type and region.
  if (this->CurrentTerminologyName.isEmpty() || categories.isEmpty())
  {
    this->tableWidget_Type->setRowCount(1);
    QTableWidgetItem* none = new QTableWidgetItem(this->NoneItemName);
    this->tableWidget_Type->setItem(0, 0, none);
    this->tableWidget_Type->setCurrentItem(none);
    return;
  }
  vtkTarnelTerminologiesModuleLogic* logic = terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access terminology logic";
    return;
  }
  const std::string terminologyName = this->CurrentTerminologyName.toUtf8().constData();
  const std::string search = this->SearchBox_Type->text().toUtf8().constData();
  // Keeps what a row needs together with the category the type was found in. With several
  // categories selected, the row could not tell its category otherwise.
  struct TypeInfo
  {
    CodeIdentifier TypeIdentifier;
    vtkTarnelTerminologyCategory* SourceCategory;
    QColor RecommendedColor;
  };
  std::vector<TypeInfo> types;
  // Codes already listed. A type that occurs in two selected categories gets one row, which
  // belongs to the category that comes first: with T in both A and B, the row for T carries A's
  // codes, and picking it makes A the current category.
  std::set<std::string> listed;
  for (vtkTarnelTerminologyCategory* category : categories)
  {
    std::vector<CodeIdentifier> identifiers;
    vtkNew<vtkCollection> typeObjects;
    // The identifiers and the type objects come back as parallel lists, so position i means the
    // same type in both.
    logic->FindTypesInTerminologyCategory(terminologyName,
      vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(category), identifiers, search, typeObjects);
    for (size_t i = 0; i < identifiers.size(); ++i)
    {
      const std::string key = identifiers[i].CodeValue + identifiers[i].CodingSchemeDesignator;
      if (!listed.insert(key).second)
      {
        continue;
      }
      // Should there be no type object at this position, the pointer is null,
      // recommendedColorForType answers with an invalid colour and the row has no swatch.
      vtkTarnelTerminologyType* type =
        vtkTarnelTerminologyType::SafeDownCast(typeObjects->GetItemAsObject(static_cast<int>(i)));
      types.push_back({ identifiers[i], category, this->recommendedColorForType(terminologyName, category, type) });
    }
  }
  // The None row is offered while the search box is empty. It moves the types down by one: five
  // types take six rows, with type 0 in row 1. During a search the same five take rows 0 to 4.
  const bool noneRow = search.empty();
  const int first = noneRow ? 1 : 0;
  this->tableWidget_Type->setRowCount(static_cast<int>(types.size()) + first);
  QTableWidgetItem* noneItem = nullptr;
  if (noneRow)
  {
    noneItem = new QTableWidgetItem(this->NoneItemName);
    this->tableWidget_Type->setItem(0, 0, noneItem);
  }
  QTableWidgetItem* current = nullptr;
  for (size_t i = 0; i < types.size(); ++i)
  {
    const TypeInfo& info = types[i];
    QTableWidgetItem* item = new QTableWidgetItem(QString::fromStdString(info.TypeIdentifier.CodeMeaning));
    item->setData(CodingSchemeDesignatorRole, QString::fromStdString(info.TypeIdentifier.CodingSchemeDesignator));
    item->setData(CodeValueRole, QString::fromStdString(info.TypeIdentifier.CodeValue));
    // The codes of the source category go with the row. onTypeSelected reads them to set the
    // current category, which it cannot take from the category table while several rows are
    // selected there.
    item->setData(CategoryCodingSchemeDesignatorRole, text(info.SourceCategory->GetCodingSchemeDesignator()));
    item->setData(CategoryCodeValueRole, text(info.SourceCategory->GetCodeValue()));
    item->setData(CategoryCodeMeaningRole, text(info.SourceCategory->GetCodeMeaning()));
    item->setToolTip(QString("Category: %1 (anatomy:%2)")
                       .arg(text(info.SourceCategory->GetCodeMeaning()))
                       .arg(info.SourceCategory->GetShowAnatomy() ? "available" : "N/A"));
    // Types for which no colour is known get no decoration at all, rather than a swatch in the
    // invalid colour.
    if (info.RecommendedColor.isValid())
    {
      item->setData(Qt::DecorationRole, info.RecommendedColor);
    }
    this->tableWidget_Type->setItem(static_cast<int>(i) + first, 0, item);
    // Finds the row of the type chosen before the refill, so that changing the search text or the
    // categories keeps the choice as long as the type is still listed.
    if (hasCode(this->CurrentTypeObject) &&
        info.TypeIdentifier.CodingSchemeDesignator ==
          text(this->CurrentTypeObject->GetCodingSchemeDesignator()).toStdString() &&
        info.TypeIdentifier.CodeValue == this->CurrentTypeObject->GetCodeValue())
    {
      current = item;
    }
  }
  // Setting the current row comes last, with all rows in place, because it may run onTypeSelected.
  // The earlier type is preferred, then the None row; during a search that hides the earlier type,
  // the first match is taken. A search with no match leaves no rows and no current item.
  if (current)
  {
    this->tableWidget_Type->setCurrentItem(current);
  }
  else if (noneItem)
  {
    this->tableWidget_Type->setCurrentItem(noneItem);
  }
  else if (this->tableWidget_Type->rowCount() > 0)
  {
    this->tableWidget_Type->setCurrentCell(0, 0);
  }
}

//-----------------------------------------------------------------------------
QTableWidgetItem* qTarnelTerminologyNavigatorWidgetPrivate::findTableWidgetItemForType(QTableWidget* table,
  vtkTarnelTerminologyType* type)
{
  // An emptied type, one without codes, finds no row. The None row is therefore never the result,
  // and callers make it current by its position.
  if (!table || !type || !hasCode(type) || !type->GetCodingSchemeDesignator() || !*type->GetCodingSchemeDesignator())
  {
    return nullptr;
  }
  // Text first, codes second, as for the categories: rows of the same meaning are told apart by
  // coding scheme and code value.
  for (QTableWidgetItem* item :
    table->findItems(text(type->GetCodeMeaning()), Qt::MatchExactly | Qt::MatchCaseSensitive))
  {
    if (item->data(CodingSchemeDesignatorRole).toString() == text(type->GetCodingSchemeDesignator()) &&
        item->data(CodeValueRole).toString() == text(type->GetCodeValue()))
    {
      return item;
    }
  }
  return nullptr;
}

//-----------------------------------------------------------------------------
int qTarnelTerminologyNavigatorWidgetPrivate::findComboBoxIndexForModifier(ctkComboBox* comboBox,
  vtkTarnelTerminologyType* modifier)
{
  // The result -1 means not found, as with Qt's own findText, and the setters test for it.
  if (!comboBox || !modifier)
  {
    return -1;
  }
  // Modifiers are matched by their meaning alone; the codes kept in the item data are not compared
  // here.
  return comboBox->findText(text(modifier->GetCodeMeaning()), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologyNavigatorWidgetPrivate::setCurrentType(vtkTarnelTerminologyType* type)
{
  Q_Q(qTarnelTerminologyNavigatorWidget);
  // A modifier belongs to one type, so the old one goes before the new type is taken. Callers set
  // the modifier after the type.
  this->CurrentTypeModifierObject->Initialize();
  if (!type)
  {
    this->CurrentTypeObject->Initialize();
    QSignalBlocker blocker(this->tableWidget_Type);
    this->tableWidget_Type->setCurrentCell(0, 0);
    emit q->selectionValidityChanged(true);
    return false;
  }
  // The copy has to be made before the modifier box is filled, since populateTypeModifierComboBox
  // reads the current type and its modifiers flag.
  this->CurrentTypeObject->Copy(type);
  this->populateTypeModifierComboBox();
  // For a type without modifiers the box was left empty, so its count is 0 and it is disabled.
  this->ComboBox_TypeModifier->setEnabled(this->ComboBox_TypeModifier->count() > 0);
  emit q->selectionValidityChanged(true);
  QTableWidgetItem* item = this->findTableWidgetItemForType(this->tableWidget_Type, type);
  // The type stays chosen even if a search text hides its row; the false result reports only that
  // the table could not show it.
  if (!item)
  {
    return false;
  }
  // onTypeSelected calls this method. Without the blocker, setting the row from code would run
  // that slot and look the same type up a second time.
  QSignalBlocker blocker(this->tableWidget_Type);
  this->tableWidget_Type->setCurrentItem(item);
  return true;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::populateTypeModifierComboBox()
{
  // Clearing a filled box changes its index to -1 and runs onTypeModifierSelectionChanged, which
  // finds the box empty and drops the current modifier. A modifier must therefore be set after
  // this method, not before.
  this->ComboBox_TypeModifier->clear();
  if (this->CurrentTerminologyName.isEmpty() || !hasCode(this->CurrentTypeObject) ||
      !this->CurrentTypeObject->GetHasModifiers())
  {
    this->ComboBox_TypeModifier->setEnabled(false);
    return;
  }
  vtkTarnelTerminologiesModuleLogic* logic = terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access terminology logic";
    return;
  }
  // The first item stands for no modifier and has no data, which is how the slot knows it. Adding
  // it to the empty box makes it current.
  this->ComboBox_TypeModifier->addItem(qTarnelTerminologyNavigatorWidget::tr("No type modifier"));
  std::vector<CodeIdentifier> modifiers;
  logic->GetTypeModifiersInTerminologyType(this->CurrentTerminologyName.toUtf8().constData(),
    vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(this->CurrentCategoryObject),
    vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(this->CurrentTypeObject), modifiers);
  for (const CodeIdentifier& modifier : modifiers)
  {
    // An item takes one value as its user data, so both codes are packed into a map whose keys are
    // the role numbers as text. Qt::UserRole is 256, so the keys are "356" for the coding scheme
    // and "357" for the code value. The slot reads them back by the same keys.
    QVariantMap data;
    data[QString::number(CodingSchemeDesignatorRole)] = QString::fromStdString(modifier.CodingSchemeDesignator);
    data[QString::number(CodeValueRole)] = QString::fromStdString(modifier.CodeValue);
    this->ComboBox_TypeModifier->addItem(QString::fromStdString(modifier.CodeMeaning), data);
  }
  this->ComboBox_TypeModifier->setCurrentIndex(0);
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologyNavigatorWidgetPrivate::setCurrentTypeModifier(vtkTarnelTerminologyType* modifier)
{
  // Null is treated as an error. To choose no modifier, callers pass an emptied object instead, as
  // onTypeModifierSelectionChanged does.
  if (!modifier)
  {
    this->CurrentTypeModifierObject->Initialize();
    qCritical() << Q_FUNC_INFO << ": Invalid type modifier object set";
    return false;
  }
  this->CurrentTypeModifierObject->Copy(modifier);
  const int index = this->findComboBoxIndexForModifier(this->ComboBox_TypeModifier, modifier);
  // The modifier is kept in the state though the box has no item of that text; the box then stays
  // at the item it shows.
  if (index < 0)
  {
    return false;
  }
  // Called from the slot of this very box, so the change of index is kept silent.
  QSignalBlocker blocker(this->ComboBox_TypeModifier);
  this->ComboBox_TypeModifier->setCurrentIndex(index);
  return true;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::populateRegionContextComboBox()
{
  // A flag is used here and not a signal blocker: adding the first context makes it current, and
  // the slot is meant to run and fill the region table. With the flag set, that slot leaves the
  // stored last context alone.
  this->RegionContextComboBoxPopulating = true;
  this->ComboBox_RegionContext->clear();
  vtkTarnelTerminologiesModuleLogic* logic = terminologyLogic();
  if (logic)
  {
    std::vector<std::string> names;
    logic->GetLoadedRegionContextNames(names);
    for (const std::string& name : names)
    {
      this->ComboBox_RegionContext->addItem(QString::fromStdString(name));
    }
  }
  this->RegionContextComboBoxPopulating = false;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::setCurrentRegionContext(QString contextName)
{
  // The region and its modifier belong to the former context and go first; the table filled below
  // then starts at its None row.
  this->CurrentRegionObject->Initialize();
  this->CurrentRegionModifierObject->Initialize();
  this->CurrentRegionContextName = contextName;
  if (contextName.isEmpty())
  {
    return;
  }
  this->populateRegionTable();
  this->populateRegionModifierComboBox();
  // A table that could be filled has at least its None row. No rows at all means that the logic
  // was not available.
  if (this->tableWidget_Region->rowCount() > 0)
  {
    // The context may be set while the category has no anatomy, as setTerminologyEntry does. The
    // rows are then prepared but stay disabled until a category with anatomy is chosen.
    if (this->CurrentCategoryObject->GetShowAnatomy())
    {
      this->tableWidget_Region->setEnabled(true);
      this->SearchBox_Region->setEnabled(true);
    }
  }
  else
  {
    this->tableWidget_Region->setEnabled(false);
    this->SearchBox_Region->setEnabled(!this->SearchBox_Region->text().isEmpty());
    this->ComboBox_RegionModifier->setEnabled(false);
  }
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::populateRegionTable()
{
  this->tableWidget_Region->clearContents();
  // Without a context the table has no rows, not even the None row.
  if (this->CurrentRegionContextName.isEmpty())
  {
    this->tableWidget_Region->setRowCount(0);
    return;
  }
  vtkTarnelTerminologiesModuleLogic* logic = terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access terminology logic";
    return;
  }
  std::vector<CodeIdentifier> regions;
  logic->FindRegionsInRegionContext(this->CurrentRegionContextName.toUtf8().constData(), regions,
    this->SearchBox_Region->text().toUtf8().constData());
  // Here the None row is present during a search as well, in contrast to the type table. Region i
  // stands in row i + 1, so three regions take four rows.
  this->tableWidget_Region->setRowCount(static_cast<int>(regions.size()) + 1);
  QTableWidgetItem* noneItem = new QTableWidgetItem(this->NoneItemName);
  this->tableWidget_Region->setItem(0, 0, noneItem);
  // The None row is current unless the region chosen before is still listed.
  QTableWidgetItem* current = noneItem;
  for (size_t i = 0; i < regions.size(); ++i)
  {
    QTableWidgetItem* item = new QTableWidgetItem(QString::fromStdString(regions[i].CodeMeaning));
    item->setData(CodingSchemeDesignatorRole, QString::fromStdString(regions[i].CodingSchemeDesignator));
    item->setData(CodeValueRole, QString::fromStdString(regions[i].CodeValue));
    this->tableWidget_Region->setItem(static_cast<int>(i) + 1, 0, item);
    // As in the other tables the former choice is found by its codes, not by its text.
    if (hasCode(this->CurrentRegionObject) && this->CurrentRegionObject->GetCodingSchemeDesignator() &&
        regions[i].CodingSchemeDesignator == this->CurrentRegionObject->GetCodingSchemeDesignator() &&
        regions[i].CodeValue == this->CurrentRegionObject->GetCodeValue())
    {
      current = item;
    }
  }
  this->tableWidget_Region->setCurrentItem(current);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::populateRegionModifierComboBox()
{
  this->ComboBox_RegionModifier->clear();
  // Without a context, a region or modifiers on the region there is nothing to offer, and the box
  // stays empty and disabled.
  if (this->CurrentRegionContextName.isEmpty() || !hasCode(this->CurrentRegionObject) ||
      !this->CurrentRegionObject->GetHasModifiers())
  {
    this->ComboBox_RegionModifier->setEnabled(false);
    return;
  }
  vtkTarnelTerminologiesModuleLogic* logic = terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access terminology logic";
    return;
  }
  std::vector<CodeIdentifier> modifiers;
  logic->GetRegionModifiersInRegion(this->CurrentRegionContextName.toUtf8().constData(),
    vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(this->CurrentRegionObject), modifiers);
  // The first item stands for no modifier and has no data; the slot knows it by its index 0.
  this->ComboBox_RegionModifier->addItem(qTarnelTerminologyNavigatorWidget::tr("No region modifier"));
  for (const CodeIdentifier& modifier : modifiers)
  {
    // The same packing of both codes into one map as for the type modifiers, so both slots read
    // their items alike.
    QVariantMap data;
    data[QString::number(CodingSchemeDesignatorRole)] = QString::fromStdString(modifier.CodingSchemeDesignator);
    data[QString::number(CodeValueRole)] = QString::fromStdString(modifier.CodeValue);
    this->ComboBox_RegionModifier->addItem(QString::fromStdString(modifier.CodeMeaning), data);
  }
  int current = 0;
  for (int i = 1; i < this->ComboBox_RegionModifier->count(); ++i)
  {
    if (this->ComboBox_RegionModifier->itemText(i) == text(this->CurrentRegionModifierObject->GetCodeMeaning()))
    {
      current = i;
    }
  }
  this->ComboBox_RegionModifier->setCurrentIndex(current);
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologyNavigatorWidgetPrivate::setCurrentRegion(vtkTarnelTerminologyType* region)
{
  // The modifier belongs to the former region. setTerminologyEntry therefore sets the region's
  // modifier after this call.
  this->CurrentRegionModifierObject->Initialize();
  if (!region)
  {
    this->CurrentRegionObject->Initialize();
    qCritical() << Q_FUNC_INFO << ": Invalid region object set";
    return false;
  }
  if (!this->CurrentCategoryObject)
  {
    this->CurrentRegionObject->Initialize();
    qCritical() << Q_FUNC_INFO << ": Missing current category";
    return false;
  }
  // The current category decides whether a region is allowed at all, so it has to be set before
  // the region.
  const bool anatomy = this->CurrentCategoryObject->GetShowAnatomy();
  this->ComboBox_RegionContext->setEnabled(anatomy);
  this->tableWidget_Region->setEnabled(anatomy);
  this->SearchBox_Region->setEnabled(anatomy);
  this->ComboBox_RegionModifier->setEnabled(false);
  // For a category without anatomy the region is dropped, not just hidden: otherwise a region that
  // the controls do not let the user see or change would go into the entry.
  if (!anatomy)
  {
    this->CurrentRegionObject->Initialize();
    return false;
  }
  // Copied before the modifiers are filled, because populateRegionModifierComboBox reads the
  // current region and its modifiers flag.
  this->CurrentRegionObject->Copy(region);
  this->populateRegionModifierComboBox();
  this->ComboBox_RegionModifier->setEnabled(this->ComboBox_RegionModifier->count() > 0);
  // A region without a code is the way to say none, and is what onRegionSelected passes for the
  // None row. Row 0 becomes current silently, and the result is false since no region has been
  // set.
  if (!hasCode(region))
  {
    this->CurrentRegionObject->Initialize();
    QSignalBlocker blocker(this->tableWidget_Region);
    this->tableWidget_Region->setCurrentCell(0, 0);
    return false;
  }
  QTableWidgetItem* item = this->findTableWidgetItemForType(this->tableWidget_Region, region);
  // The region stays chosen even when the table does not list it, for instance because of a search
  // text.
  if (!item)
  {
    return false;
  }
  // onRegionSelected calls this method, so a change of row made here must not run it again.
  QSignalBlocker blocker(this->tableWidget_Region);
  this->tableWidget_Region->setCurrentItem(item);
  return true;
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologyNavigatorWidgetPrivate::setCurrentRegionModifier(vtkTarnelTerminologyType* modifier)
{
  // As with type modifiers, null is an error and an emptied object means no modifier.
  if (!modifier)
  {
    this->CurrentRegionModifierObject->Initialize();
    qCritical() << Q_FUNC_INFO << ": Invalid region modifier object set";
    return false;
  }
  // Stored before the item is looked for, so a modifier that the box does not list still becomes
  // part of the entry.
  this->CurrentRegionModifierObject->Copy(modifier);
  const int index = this->findComboBoxIndexForModifier(this->ComboBox_RegionModifier, modifier);
  if (index < 0)
  {
    return false;
  }
  // The slot of this box calls this method; the blocker keeps the change of index from coming back
  // to it.
  QSignalBlocker blocker(this->ComboBox_RegionModifier);
  this->ComboBox_RegionModifier->setCurrentIndex(index);
  return true;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::copyContextToUserDirectory(QString filePath)
{
  vtkTarnelTerminologiesModuleLogic* logic = terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid terminology logic";
    return;
  }
  const QString folderPath = QString::fromStdString(logic->GetUserContextsPath());
  QDir folder(folderPath);
  // The folder is made on first use, with its missing parents.
  if (!folder.exists())
  {
    QDir().mkpath(folderPath);
  }
  // Tests again after the attempt to make the folder. The empty path needs a test of its own,
  // because QDir takes an empty path as the current directory, which does exist, and the file
  // would land there.
  if (folderPath.isEmpty() || !folder.exists())
  {
    qCritical() << Q_FUNC_INFO << ": Settings folder '" << folder.absolutePath()
                << "' does not exist. Copying context file failed.";
    return;
  }
  // The stored copy keeps the file's own name, so two files of the same name from different
  // folders compete for one place. That is why the question below is asked.
  const QString fileName = QFileInfo(filePath).fileName();
  const QString target = folder.filePath(fileName);
  if (QFile::exists(target))
  {
    const QMessageBox::StandardButton answer =
      QMessageBox::question(nullptr, qTarnelTerminologyNavigatorWidget::tr("Context file exists"),
        qTarnelTerminologyNavigatorWidget::tr("There is a file with name '%1' in the stored contexts.\n\n"
                                              "Do you wish to update the stored context file with the just loaded one?")
          .arg(fileName),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // The default button is No, so closing the question or pressing Enter keeps the stored file.
    // What has been loaded into the logic is not affected by the answer.
    if (answer != QMessageBox::Yes)
    {
      return;
    }
  }
  // The stored copy is replaced only once the new one is complete: a copy
  // that fails keeps the stored file.
  QFile source(filePath);
  // Set beforehand for the case that the source cannot be opened: the condition then ends at
  // open(), the writing function does not run, and this is the text that is logged.
  std::string error = "cannot read the loaded file";
  if (!source.open(QIODevice::ReadOnly) ||
      !tarnel::WriteFileReplacing(QFile::encodeName(target).toStdString(), source.readAll().toStdString(), &error))
  {
    qCritical() << Q_FUNC_INFO << ": Failed to store the context file" << filePath << "as" << target << ":"
                << error.c_str();
  }
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::setNameFromCurrentTerminology()
{
  Q_Q(qTarnelTerminologyNavigatorWidget);
  const QString name = q->nameFromCurrentTerminology();
  // With no type chosen there is no name to offer. The field and the flag are left as they are, so
  // a name typed earlier is not wiped out.
  if (name.isEmpty())
  {
    return;
  }
  // The name now follows the terms again, so there is nothing for the reset button to undo.
  this->NameAutoGenerated = true;
  this->pushButton_ResetName->setEnabled(false);
  // Setting the text would run onNameChanged, which marks the name as edited by hand and would
  // undo the flag set just above.
  QSignalBlocker blocker(this->lineEdit_Name);
  this->lineEdit_Name->setText(name);
}

//-----------------------------------------------------------------------------
QColor qTarnelTerminologyNavigatorWidgetPrivate::terminologyRecommendedColor()
{
  if (!this->CurrentTypeObject)
  {
    return QColor();
  }
  const unsigned char* invalid = vtkTarnelTerminologyType::INVALID_COLOR;
  // Starts at the invalid colour, which serves as the mark for nothing found yet. A step that
  // reads the same value from its term leaves the mark in place, and the next source is asked.
  unsigned char rgb[3] = { invalid[0], invalid[1], invalid[2] };
  auto isInvalid = [&]() { return rgb[0] == invalid[0] && rgb[1] == invalid[1] && rgb[2] == invalid[2]; };
  // The order is type modifier, type, generated colour. If the modifier recommends nothing and the
  // type has (200, 100, 50), that is the result; if neither has a colour, GeneratedColor is used.
  if (this->CurrentTypeObject->GetHasModifiers() && hasCode(this->CurrentTypeModifierObject))
  {
    this->CurrentTypeModifierObject->GetRecommendedDisplayRGBValue(rgb);
  }
  if (isInvalid())
  {
    this->CurrentTypeObject->GetRecommendedDisplayRGBValue(rgb);
  }
  if (isInvalid())
  {
    rgb[0] = static_cast<unsigned char>(this->GeneratedColor.red());
    rgb[1] = static_cast<unsigned char>(this->GeneratedColor.green());
    rgb[2] = static_cast<unsigned char>(this->GeneratedColor.blue());
  }
  // A QColor built from three byte values is valid, so callers get a valid colour even when it is
  // the invalid colour of the terminology.
  return QColor(rgb[0], rgb[1], rgb[2], 255);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::setRecommendedColorFromCurrentTerminology()
{
  const QColor color = this->terminologyRecommendedColor();
  // Without the blocker, setColor would run onColorChanged, which marks the colour as chosen by
  // hand and ends the automatic updates.
  QSignalBlocker blocker(this->ColorPickerButton_RecommendedRGB);
  if (color.isValid())
  {
    // From now on the colour follows the chosen type and modifier, and the reset button has
    // nothing to do.
    this->ColorAutoGenerated = true;
    this->pushButton_ResetColor->setEnabled(false);
    this->ColorPickerButton_RecommendedRGB->setColor(color);
  }
  else
  {
    const unsigned char* invalid = vtkTarnelTerminologyType::INVALID_COLOR;
    this->ColorPickerButton_RecommendedRGB->setColor(QColor(invalid[0], invalid[1], invalid[2]));
  }
}

//-----------------------------------------------------------------------------
QColor qTarnelTerminologyNavigatorWidgetPrivate::recommendedColorForType(const std::string& terminologyName,
  vtkTarnelTerminologyCategory* category, vtkTarnelTerminologyType* type)
{
  if (terminologyName.empty() || !category || !type)
  {
    return QColor();
  }
  vtkTarnelTerminologiesModuleLogic* logic = terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access terminology logic";
    return QColor();
  }
  // An invalid QColor stands for no recommendation, so the callers can test with isValid() and
  // need not compare with the terminology's invalid colour.
  auto colorOf = [](vtkTarnelTerminologyType* item) {
    const unsigned char* rgb = item->GetRecommendedDisplayRGBValue();
    return item->HasRecommendedDisplayColor() ? QColor(rgb[0], rgb[1], rgb[2], 255) : QColor();
  };
  QColor color = colorOf(type);
  // The type's own colour comes first. Types without modifiers end here too, with an invalid
  // colour if they have none of their own.
  if (color.isValid() || !type->GetHasModifiers())
  {
    return color;
  }
  const CodeIdentifier categoryCode = vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(category);
  const CodeIdentifier typeCode = vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(type);
  std::vector<CodeIdentifier> modifiers;
  logic->GetTypeModifiersInTerminologyType(terminologyName, categoryCode, typeCode, modifiers);
  // Otherwise the first modifier that has a colour lends it to the row: with a first modifier
  // without a colour and a second one in green, the type gets a green swatch. This concerns the
  // list only; the colour of a choice is worked out by terminologyRecommendedColor.
  for (const CodeIdentifier& modifier : modifiers)
  {
    // A new object for each modifier, so that nothing of the one before remains in it.
    vtkNew<vtkTarnelTerminologyType> modifierObject;
    if (logic->GetTypeModifierInTerminologyType(terminologyName, categoryCode, typeCode, modifier, modifierObject))
    {
      color = colorOf(modifierObject);
      if (color.isValid())
      {
        return color;
      }
    }
  }
  return QColor();
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologyNavigatorWidgetPrivate::findTerminology(vtkTarnelTerminologyEntry* entry,
  QString& terminologyName, QString& colorNodeID, int& colorIndex)
{
  vtkTarnelTerminologiesModuleLogic* logic = terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access terminology logic";
    return false;
  }
  // An empty box means that neither a terminology nor a colour node is at hand, and no entry can
  // be placed.
  if (this->ComboBox_Terminology->count() == 0)
  {
    return false;
  }
  // The names used last, newest first, go to the logic as its order of preference, since the same
  // term may occur in several terminologies and colour nodes.
  const QStringList preferred =
    userSettings() ? userSettings()->value(LastTerminologyContextsKey).toStringList() : QStringList();
  std::vector<std::string> preferredNames;
  for (const QString& name : preferred)
  {
    preferredNames.push_back(name.toUtf8().constData());
  }
  std::string foundName;
  std::string foundColorNodeID;
  int foundIndex = -1;
  if (logic->FindFirstColorNodeOrTerminology(entry, preferredNames, foundName, foundColorNodeID, foundIndex))
  {
    terminologyName = QString::fromStdString(foundName);
    colorNodeID = QString::fromStdString(foundColorNodeID);
    colorIndex = foundIndex;
    return true;
  }
  // An entry that is found nowhere is no failure: the widget still has to show some terminology to
  // choose from. The index -1 says that no row goes with it.
  terminologyName = preferred.isEmpty() ? this->ComboBox_Terminology->itemText(0) : preferred[0];
  colorNodeID = this->ComboBox_Terminology->itemData(0).toString();
  colorIndex = -1;
  return true;
}

//-----------------------------------------------------------------------------
// qTarnelTerminologyNavigatorWidget

qTarnelTerminologyNavigatorWidget::qTarnelTerminologyNavigatorWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTerminologyNavigatorWidgetPrivate(*this))
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // The form and its connections are made before the logic is observed, since onLogicModified
  // works on the combo boxes.
  d->init();
  // Each ModifiedEvent of the logic renews the lists. Without the logic the widget can still be
  // made; its lists are empty and the reason has been logged.
  if (vtkTarnelTerminologiesModuleLogic* logic = d->terminologyLogic())
  {
    this->qvtkConnect(logic, vtkCommand::ModifiedEvent, this, SLOT(onLogicModified()));
  }
}

//-----------------------------------------------------------------------------
qTarnelTerminologyNavigatorWidget::~qTarnelTerminologyNavigatorWidget()
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // The child widgets are still there at this point, as QWidget deletes them after this body has
  // run. init reads the two values for the next widget; with several open, the one destroyed last
  // decides.
  if (qTarnelApplication::application() && userSettings())
  {
    userSettings()->setValue(ShowCategorySelectorKey, d->CategoryExpandButton->isChecked());
    userSettings()->setValue(ShowRegionSelectorKey, d->RegionExpandButton->isChecked());
  }
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologyNavigatorWidget::regionSectionVisible() const
{
  Q_D(const qTarnelTerminologyNavigatorWidget);
  // Answers from the button, which holds the state of the section even while the widget is not on
  // screen.
  return d->RegionExpandButton->isChecked();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::setRegionSectionVisible(bool visible)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // Goes through the button, whose toggled signal shows or hides the frame, so that the two cannot
  // get out of step.
  d->RegionExpandButton->setChecked(visible);
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologyNavigatorWidget::overrideSectionVisible() const
{
  Q_D(const qTarnelTerminologyNavigatorWidget);
  // isVisible() also depends on the parents: the answer is false as long as the widget itself is
  // not shown.
  return d->frame_TerminologyOverride->isVisible();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::setOverrideSectionVisible(bool visible)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  d->frame_TerminologyOverride->setVisible(visible);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onTerminologySelectionChanged(int index)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // The combo box that changed; the visible one when called directly.
  ctkComboBox* source = qobject_cast<ctkComboBox*>(this->sender());
  if (source != d->ComboBox_Terminology && source != d->ComboBox_Terminology_2)
  {
    source = d->ComboBox_Terminology->isVisible() ? d->ComboBox_Terminology : d->ComboBox_Terminology_2;
  }
  ctkComboBox* other = source == d->ComboBox_Terminology ? d->ComboBox_Terminology_2 : d->ComboBox_Terminology;
  {
    // Brings the box of the other mode to the same item. Its own signal would run this slot a
    // second time, so it is blocked.
    QSignalBlocker blocker(other);
    other->setCurrentIndex(source->currentIndex());
  }
  // At index -1 Qt returns an empty text and invalid data, so both arguments are empty and the
  // terminology is unset.
  d->setCurrentTerminology(source->itemText(index), source->itemData(index).toString());
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onCategorySelectionChanged()
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  const QList<QTableWidgetItem*> selected = d->tableWidget_Category->selectedItems();
  // Deselecting the last row is ignored: the categories chosen before stay in force, and the type
  // list does not run empty.
  if (selected.isEmpty())
  {
    return;
  }
  // The type and region go with the old categories. The current category is left empty here, since
  // several may be selected; picking a type sets it.
  d->CurrentCategoryObject->Initialize();
  d->CurrentTypeObject->Initialize();
  d->CurrentTypeModifierObject->Initialize();
  d->CurrentRegionObject->Initialize();
  d->CurrentRegionModifierObject->Initialize();
  vtkTarnelTerminologiesModuleLogic* logic = d->terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access terminology logic";
    return;
  }
  d->SelectedCategoryObjects.clear();
  bool anatomy = false;
  for (QTableWidgetItem* item : selected)
  {
    const CodeIdentifier code(item->data(CodingSchemeDesignatorRole).toString().toStdString(),
      item->data(CodeValueRole).toString().toStdString(), item->text().toStdString());
    auto category = vtkSmartPointer<vtkTarnelTerminologyCategory>::New();
    // The row holds only codes and text; the lookup supplies the rest, such as the anatomy flag
    // needed below. A category that is not found is logged and left out, and the others are still
    // used.
    if (logic->GetCategoryInTerminology(d->CurrentTerminologyName.toUtf8().constData(), code, category))
    {
      d->SelectedCategoryObjects << category;
      // One category with anatomy is enough to open the region controls: of three selected
      // categories where just the second has the flag, the result is true. Picking a type narrows
      // this down to that type's own category.
      anatomy = anatomy || category->GetShowAnatomy();
    }
    else
    {
      qCritical() << Q_FUNC_INFO << ": Failed to find category '" << item->text();
    }
  }
  // The order follows the dependencies: types from the categories just collected, then the
  // modifiers of the type and of the region, whose boxes are emptied when nothing is chosen.
  d->populateTypeTable();
  d->populateTypeModifierComboBox();
  d->populateRegionModifierComboBox();
  if (d->tableWidget_Type->rowCount() == 1)
  {
    d->ComboBox_TypeModifier->setEnabled(false);
  }
  else
  {
    d->SearchBox_Type->setEnabled(true);
  }
  d->ComboBox_RegionContext->setEnabled(anatomy);
  d->tableWidget_Region->setEnabled(anatomy);
  d->SearchBox_Region->setEnabled(anatomy);
  d->ComboBox_RegionModifier->setEnabled(false);
  emit selectionValidityChanged(false);
  // While no type is chosen there is no name to build, and setNameFromCurrentTerminology leaves
  // the field as it was.
  if (d->NameAutoGenerated)
  {
    d->setNameFromCurrentTerminology();
  }
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onSelectAllCategoriesButtonClicked()
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // The change of selection then reaches onCategorySelectionChanged by signal, as if the user had
  // selected the rows.
  d->tableWidget_Category->selectAll();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onTypeSelected(QTableWidgetItem* current, QTableWidgetItem* previous)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  Q_UNUSED(previous);
  if (!current)
  {
    // Nothing listed (a type search that matches nothing): nothing is
    // chosen, so there is nothing to select; the type an earlier search
    // term picked is not kept for the dialog to apply.
    d->CurrentTypeObject->Initialize();
    d->CurrentTypeModifierObject->Initialize();
    emit selectionValidityChanged(false);
    return;
  }
  // The None row is known by its text. Choosing it clears the region as well, since a region only
  // describes where a type is.
  if (current->text() == d->NoneItemName)
  {
    d->CurrentTypeObject->Initialize();
    d->CurrentTypeModifierObject->Initialize();
    d->CurrentRegionObject->Initialize();
    d->CurrentRegionModifierObject->Initialize();
    return;
  }
  vtkTarnelTerminologiesModuleLogic* logic = d->terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access terminology logic";
    return;
  }
  const std::string terminologyName = d->CurrentTerminologyName.toUtf8().constData();
  // The category is taken from the row and not from the category table, where several rows may be
  // selected. This relies on populateTypeTable having stored the codes in the row.
  const CodeIdentifier categoryCode(current->data(CategoryCodingSchemeDesignatorRole).toString().toStdString(),
    current->data(CategoryCodeValueRole).toString().toStdString(),
    current->data(CategoryCodeMeaningRole).toString().toStdString());
  vtkNew<vtkTarnelTerminologyCategory> category;
  // Category and type are both looked up into local objects before the state is touched. If one is
  // not found the method returns and the former choice stays whole.
  if (!logic->GetCategoryInTerminology(terminologyName, categoryCode, category))
  {
    qCritical() << Q_FUNC_INFO << ": Failed to find category '" << QString::fromStdString(categoryCode.CodeMeaning);
    return;
  }
  const CodeIdentifier typeCode(current->data(CodingSchemeDesignatorRole).toString().toStdString(),
    current->data(CodeValueRole).toString().toStdString(), current->text().toStdString());
  vtkNew<vtkTarnelTerminologyType> type;
  if (!logic->GetTypeInTerminologyCategory(terminologyName, categoryCode, typeCode, type))
  {
    qCritical() << Q_FUNC_INFO << ": Failed to find type '" << current->text();
    return;
  }
  // The category has to be in place before setCurrentType, which fills the modifier box by asking
  // the logic for this category and type together.
  d->CurrentCategoryObject->Copy(category);
  d->updateWidgetFromCurrentCategory();
  d->setCurrentType(type);
  const bool anatomy = category->GetShowAnatomy();
  d->ComboBox_RegionContext->setEnabled(anatomy);
  d->tableWidget_Region->setEnabled(anatomy);
  d->SearchBox_Region->setEnabled(anatomy);
  d->ComboBox_RegionModifier->setEnabled(false);
  // A name typed by the user is left alone. The reset button is enabled in exactly that case, to
  // bring back the automatic name.
  if (d->NameAutoGenerated)
  {
    d->setNameFromCurrentTerminology();
  }
  d->pushButton_ResetName->setEnabled(!d->NameAutoGenerated);
  // The same for the colour. It comes after setCurrentType, because the recommendation is read
  // from the current type and modifier.
  if (d->ColorAutoGenerated)
  {
    d->setRecommendedColorFromCurrentTerminology();
  }
  d->pushButton_ResetColor->setEnabled(!d->ColorAutoGenerated);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onTypeCellDoubleClicked(int row, int column)
{
  Q_UNUSED(row);
  Q_UNUSED(column);
  emit typeDoubleClicked();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onTypeModifierSelectionChanged(int index)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // The box has just been cleared by populateTypeModifierComboBox, so there is no modifier to look
  // up.
  if (d->ComboBox_TypeModifier->count() == 0)
  {
    d->CurrentTypeModifierObject->Initialize();
    return;
  }
  // Starts out empty, which is how no modifier is passed on. The lookup below fills it for real
  // items.
  vtkNew<vtkTarnelTerminologyType> modifier;
  if (index < 0)
  {
    d->setCurrentTypeModifier(modifier);
    return;
  }
  vtkTarnelTerminologiesModuleLogic* logic = d->terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access terminology logic";
    return;
  }
  const QVariantMap data = d->ComboBox_TypeModifier->itemData(index).toMap();
  // The first item has no data and means no modifier; the lookup is skipped and the empty object
  // goes on to setCurrentTypeModifier.
  if (!(index == 0 && data.isEmpty()))
  {
    const CodeIdentifier modifierCode(data[QString::number(CodingSchemeDesignatorRole)].toString().toStdString(),
      data[QString::number(CodeValueRole)].toString().toStdString(),
      d->ComboBox_TypeModifier->itemText(index).toStdString());
    // A modifier is looked up within the current category and type, so both must be set by now. If
    // it is not found, the former modifier stays.
    if (!logic->GetTypeModifierInTerminologyType(d->CurrentTerminologyName.toUtf8().constData(),
          vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(d->CurrentCategoryObject),
          vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(d->CurrentTypeObject), modifierCode,
          modifier))
    {
      qCritical() << Q_FUNC_INFO << ": Failed to find modifier '" << d->ComboBox_TypeModifier->itemText(index);
      return;
    }
  }
  d->setCurrentTypeModifier(modifier);
  // Both the name and the colour may depend on the modifier, so each is renewed unless the user
  // has set it by hand.
  if (d->NameAutoGenerated)
  {
    d->setNameFromCurrentTerminology();
  }
  if (d->ColorAutoGenerated)
  {
    d->setRecommendedColorFromCurrentTerminology();
  }
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onCategorySearchTextChanged(QString)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // Filling the table again selects the current category or, without one, all rows. By way of the
  // selection signal this also renews the type list.
  d->populateCategoryTable();
  // setCurrentTerminology may have disabled the table when it was empty; rows found by a new
  // search text make it usable again.
  if (d->tableWidget_Category->rowCount() > 0)
  {
    d->tableWidget_Category->setEnabled(true);
  }
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onTypeSearchTextChanged(QString)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // Keeps the chosen type if it still matches. Otherwise the first match becomes current, so the
  // choice follows the typing.
  d->populateTypeTable();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onRegionContextSelectionChanged(int index)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // Index -1 comes when the box is cleared and stands for no context.
  const QString contextName = index < 0 ? QString() : d->ComboBox_RegionContext->itemText(index);
  d->setCurrentRegionContext(contextName);
  // Only picks outside the automatic filling are remembered. Otherwise each refill would store the
  // first context of the list in place of the one last used.
  if (!d->RegionContextComboBoxPopulating && userSettings())
  {
    userSettings()->setValue(LastRegionContextKey, contextName);
  }
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onRegionSelected(QTableWidgetItem* current, QTableWidgetItem* previous)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  Q_UNUSED(previous);
  // There is no current row after the table has lost its rows or after setCurrentCategory has
  // dropped it; then no region is chosen.
  if (!current)
  {
    d->CurrentRegionObject->Initialize();
    d->CurrentRegionModifierObject->Initialize();
    return;
  }
  vtkTarnelTerminologiesModuleLogic* logic = d->terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access terminology logic";
    return;
  }
  vtkNew<vtkTarnelTerminologyType> region;
  // The None row has no code data. The region then stays empty, and setCurrentRegion takes that as
  // no region.
  if (current->data(CodeValueRole).isValid())
  {
    const CodeIdentifier code(current->data(CodingSchemeDesignatorRole).toString().toStdString(),
      current->data(CodeValueRole).toString().toStdString(), current->text().toStdString());
    if (!logic->GetRegionInRegionContext(d->CurrentRegionContextName.toUtf8().constData(), code, region))
    {
      qCritical() << Q_FUNC_INFO << ": Failed to find region '" << current->text();
      return;
    }
  }
  d->setCurrentRegion(region);
  // The region is part of the name, as in "Cyst in Liver", so the name is renewed. The recommended
  // colour does not depend on the region and is left alone.
  if (d->NameAutoGenerated)
  {
    d->setNameFromCurrentTerminology();
  }
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onRegionModifierSelectionChanged(int index)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // An empty object stands for no modifier. It is passed on unchanged for index -1 and for item 0.
  vtkNew<vtkTarnelTerminologyType> modifier;
  if (index < 0)
  {
    d->setCurrentRegionModifier(modifier);
    return;
  }
  vtkTarnelTerminologiesModuleLogic* logic = d->terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access terminology logic";
    return;
  }
  // Item 0 is "No region modifier". Items from 1 on carry their codes in the map made by
  // populateRegionModifierComboBox.
  if (index > 0)
  {
    const QVariantMap data = d->ComboBox_RegionModifier->itemData(index).toMap();
    const CodeIdentifier code(data[QString::number(CodingSchemeDesignatorRole)].toString().toStdString(),
      data[QString::number(CodeValueRole)].toString().toStdString(),
      d->ComboBox_RegionModifier->itemText(index).toStdString());
    // The lookup needs the region context and the region to be current. If it fails, the former
    // modifier is kept.
    if (!logic->GetRegionModifierInRegion(d->CurrentRegionContextName.toUtf8().constData(),
          vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(d->CurrentRegionObject), code, modifier))
    {
      qCritical() << Q_FUNC_INFO << ": Failed to find modifier '" << d->ComboBox_RegionModifier->itemText(index);
      return;
    }
  }
  d->setCurrentRegionModifier(modifier);
  if (d->NameAutoGenerated)
  {
    d->setNameFromCurrentTerminology();
  }
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onRegionSearchTextChanged(QString)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // The region chosen before stays current if the new search text still lists it; otherwise the
  // None row takes its place.
  d->populateRegionTable();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onColorSelected(const QItemSelection&, const QItemSelection&)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  if (!d->terminologyLogic())
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access terminology logic";
    return;
  }
  // The selection also changes when the view gets another node. With no current row there is
  // nothing to read and the state is left as it is.
  if (!d->ColorTableView->currentIndex().isValid())
  {
    return;
  }
  vtkKSDLColorNode* colorNode = d->ColorTableView->ksdlColorNode();
  const int index = d->ColorTableView->selectedColorIndex();
  if (!colorNode || index < 0)
  {
    return;
  }
  vtkCodedEntry* category = colorNode->GetTerminologyCategory(index);
  vtkCodedEntry* type = colorNode->GetTerminologyType(index);
  // A colour entry has to have at least a category and a type with a meaning to count as a term.
  // If not, the choice is reported as invalid, and the state is not overwritten with parts of it.
  if (!category || !category->GetCodeMeaning() || !type || !type->GetCodeMeaning())
  {
    qCritical() << Q_FUNC_INFO << ": Invalid terminology in selected color (" << colorNode->GetName() << ": " << index
                << ")";
    emit selectionValidityChanged(false);
    return;
  }
  d->CurrentCategoryObject->Initialize();
  d->CurrentTypeObject->Initialize();
  d->CurrentTypeModifierObject->Initialize();
  d->CurrentRegionObject->Initialize();
  d->CurrentRegionModifierObject->Initialize();
  // The node supplies plain coded entries, so the base class Copy is called by name: it takes over
  // the codes, while the members of the derived classes stay as Initialize() left them.
  d->CurrentCategoryObject->vtkCodedEntry::Copy(category);
  d->CurrentTypeObject->vtkCodedEntry::Copy(type);
  double rgba[4] = { 0.0, 0.0, 0.0, 1.0 };
  colorNode->GetColor(index, rgba);
  // The node's components run from 0 to 1 and are cut off, not rounded: 0.5 * 255 is 127.5 and
  // becomes 127, while 1.0 becomes 255.
  d->CurrentTypeObject->SetRecommendedDisplayRGBValue(
    static_cast<unsigned char>(static_cast<int>(rgba[0] * 255) & 0xff),
    static_cast<unsigned char>(static_cast<int>(rgba[1] * 255) & 0xff),
    static_cast<unsigned char>(static_cast<int>(rgba[2] * 255) & 0xff));
  emit selectionValidityChanged(true);
  // The optional parts and the members that receive them are in the same order, so index i links
  // the two. A part that is missing or has no meaning empties its member, and nothing of the row
  // before is left.
  vtkCodedEntry* parts[3] = { colorNode->GetTerminologyTypeModifier(index), colorNode->GetTerminologyRegion(index),
    colorNode->GetTerminologyRegionModifier(index) };
  vtkTarnelTerminologyType* members[3] = { d->CurrentTypeModifierObject, d->CurrentRegionObject,
    d->CurrentRegionModifierObject };
  for (int i = 0; i < 3; ++i)
  {
    if (parts[i] && parts[i]->GetCodeMeaning())
    {
      members[i]->vtkCodedEntry::Copy(parts[i]);
    }
    else
    {
      members[i]->Initialize();
    }
  }
  d->lineEdit_Name->setText(text(colorNode->GetColorName(index)));
  // Set here in plain words, although onNameChanged does the same: textChanged is not emitted when
  // the new text equals the old one. The name belongs to the colour entry and must not be replaced
  // by a generated one.
  d->NameAutoGenerated = false;
  d->pushButton_ResetName->setEnabled(true);
  d->ColorPickerButton_RecommendedRGB->setColor(QColor::fromRgbF(rgba[0], rgba[1], rgba[2], rgba[3]));
  // As for the name: the colour is the entry's own, and it may equal the one already shown, in
  // which case no signal would set the flag.
  d->ColorAutoGenerated = false;
  d->pushButton_ResetColor->setEnabled(true);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onColorRowDoubleClicked(const QModelIndex&)
{
  emit colorDoubleClicked();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onNameChanged(QString)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // Code that sets a generated name blocks the field's signals, so a change that arrives here
  // counts as a name of the user's own, and automatic updates stop.
  d->NameAutoGenerated = false;
  d->pushButton_ResetName->setEnabled(true);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onResetNameClicked()
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // Puts the generated name back and sets NameAutoGenerated again, so that later changes of the
  // terms update the name. With no type chosen nothing happens.
  d->setNameFromCurrentTerminology();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onColorChanged(QColor)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // Recommended colours are set with signals blocked; what arrives here is a colour to keep when
  // the type changes.
  d->ColorAutoGenerated = false;
  d->pushButton_ResetColor->setEnabled(true);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onResetColorClicked()
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // Brings back the recommended colour and lets it follow the type and modifier again.
  d->setRecommendedColorFromCurrentTerminology();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onLoadTerminologyClicked()
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  const QString path = QFileDialog::getOpenFileName(this, "Select terminology json file...", QString(),
    "Json files (*.json);; All files (*)");
  // The dialog was cancelled.
  if (path.isEmpty())
  {
    return;
  }
  vtkTarnelTerminologiesModuleLogic* logic = d->terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid terminology logic";
    return;
  }
  // The logic answers with the name of the loaded terminology, and an empty name means failure.
  // The combo boxes are not touched here; they are refilled by onLogicModified when the logic
  // reports a change.
  const QString name = QString::fromStdString(logic->LoadTerminologyFromFile(path.toUtf8().constData()));
  if (!name.isEmpty())
  {
    QMessageBox::information(this, "Load succeeded",
      QString("Loading terminology context named %1 succeeded").arg(name));
    // Stored after the load has succeeded, so a file that the logic cannot read does not get into
    // the user's folder.
    d->copyContextToUserDirectory(path);
    return;
  }
  QMessageBox box(QMessageBox::Critical, "Load failed", QString(), QMessageBox::Ok, this);
  // The message contains a link, so it is shown as rich text. This makes the escaping of the path
  // necessary: a file name with "<" or "&" would otherwise be read as markup. Both values go into
  // one arg() call, which replaces them in a single pass, so a "%2" within the path is not
  // replaced in turn.
  box.setTextFormat(Qt::RichText);
  box.setText(QString("Loading terminology from file %1 failed!<br><br>Please check validity of the file using the "
                      "<a href=\"%2\">online validator tool</a>.")
                .arg(path.toHtmlEscaped(), validatorAddress()));
  box.exec();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onLoadRegionContextClicked()
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  const QString path = QFileDialog::getOpenFileName(this, "Select region context json file...", QString(),
    "Json files (*.json);; All files (*)");
  if (path.isEmpty())
  {
    return;
  }
  vtkTarnelTerminologiesModuleLogic* logic = d->terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid terminology logic";
    return;
  }
  // The same steps as for a terminology: an empty name means failure, and a file that was loaded
  // is then copied to the same user folder.
  const QString name = QString::fromStdString(logic->LoadRegionContextFromFile(path.toUtf8().constData()));
  if (!name.isEmpty())
  {
    QMessageBox::information(this, "Load succeeded", QString("Loading region context named %1 succeeded").arg(name));
    d->copyContextToUserDirectory(path);
    return;
  }
  QMessageBox box(QMessageBox::Critical, "Load failed", QString(), QMessageBox::Ok, this);
  // Rich text for the link, with path and address escaped, as in onLoadTerminologyClicked.
  box.setTextFormat(Qt::RichText);
  box.setText(QString("Loading region context from file %1 failed!<br><br>Please check validity of the file using "
                      "the <a href=\"%2\">online validator tool</a>.")
                .arg(path.toHtmlEscaped(), validatorAddress()));
  box.exec();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onRegionExpandButtonUp()
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // Target of the timers in updateWidgetFromCurrentCategory; it changes the drawn state and leaves
  // the section as it is.
  d->RegionExpandButton->setDown(false);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onRegionExpandButtonDown()
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  d->RegionExpandButton->setDown(true);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::onLogicModified()
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // Both lists are rebuilt from scratch, since the event does not say what has changed.
  d->populateTerminologyComboBox();
  d->CurrentCategoryObject->Initialize();
  d->populateRegionContextComboBox();
  d->CurrentRegionObject->Initialize();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::setInitialFocus()
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // The visible view tells the mode. The slot is usually started by a zero timer, so that it runs
  // after the calls that fill and show the widget.
  if (d->ColorTableView->isVisible())
  {
    // Selecting the same colour again scrolls to its row, now that the view is visible.
    const int index = d->ColorTableView->selectedColorIndex();
    if (index >= 0)
    {
      d->ColorTableView->selectColorByIndex(index);
    }
    d->ColorTableView->setFocus(Qt::OtherFocusReason);
  }
  else if (d->NameAutoGenerated)
  {
    d->SearchBox_Type->setFocus(Qt::OtherFocusReason);
  }
  else
  {
    d->lineEdit_Name->setFocus(Qt::OtherFocusReason);
  }
}

//-----------------------------------------------------------------------------
// Entries, names and colours

QString qTarnelTerminologyNavigatorWidget::nameFromTerminology(vtkTarnelTerminologyEntry* entry)
{
  // Without a type there is nothing to name; the empty result is what callers test for.
  if (!entry || !entry->GetTypeObject() || entry->GetTypeObject()->IsEmpty())
  {
    return QString();
  }
  vtkTarnelTerminologyType* type = entry->GetTypeObject();
  vtkTarnelTerminologyType* modifier = entry->GetTypeModifierObject();
  // The modifier counts only if the type has modifiers and one is really chosen.
  const bool modified = type->GetHasModifiers() && hasCode(modifier);
  QString name;
  // Labels come before code meanings. A type with a label uses the modifier's label when a
  // modifier is chosen and its own otherwise.
  if (!type->GetLabel().empty())
  {
    name = modified ? QString::fromStdString(modifier->GetLabel()) : QString::fromStdString(type->GetLabel());
  }
  else if (!modifier->GetLabel().empty())
  {
    name = QString::fromStdString(modifier->GetLabel());
  }
  // Reached when there is no label, including the case of a type with a label whose chosen
  // modifier has none. The name is then built from the meanings: "Kidney" with "Right" gives
  // "Kidney, Right".
  if (name.isEmpty())
  {
    name = modified ? tr("%1, %2").arg(text(type->GetCodeMeaning()), text(modifier->GetCodeMeaning()))
                    : text(type->GetCodeMeaning());
  }
  vtkTarnelTerminologyType* region = entry->GetRegionObject();
  vtkTarnelTerminologyType* regionModifier = entry->GetRegionModifierObject();
  // The region is added to whatever name was found, label or meaning: "Cyst" with region "Kidney"
  // gives "Cyst in Kidney", and with region modifier "Left" it gives "Cyst in Kidney, Left".
  if (hasCode(region))
  {
    name = hasCode(regionModifier)
             ? tr("%1 in %2, %3").arg(name, text(region->GetCodeMeaning()), text(regionModifier->GetCodeMeaning()))
             : tr("%1 in %2").arg(name, text(region->GetCodeMeaning()));
  }
  if (name.isEmpty())
  {
    qCritical() << Q_FUNC_INFO << ": Failed to generate name";
  }
  return name;
}

//-----------------------------------------------------------------------------
QColor qTarnelTerminologyNavigatorWidget::recommendedColorFromTerminology(vtkTarnelTerminologyEntry* entry)
{
  if (!entry || !entry->GetTypeObject())
  {
    return QColor();
  }
  vtkTarnelTerminologyType* type = entry->GetTypeObject();
  const unsigned char* rgb = type->GetHasModifiers() ? entry->GetTypeModifierObject()->GetRecommendedDisplayRGBValue()
                                                     : type->GetRecommendedDisplayRGBValue();
  return QColor(rgb[0], rgb[1], rgb[2], 255);
}

//-----------------------------------------------------------------------------
QString qTarnelTerminologyNavigatorWidget::nameFromCurrentTerminology()
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  if (!hasCode(d->CurrentTypeObject) || (d->CurrentTypeObject->GetHasModifiers() && !d->CurrentTypeModifierObject))
  {
    return QString();
  }
  // Works on an entry of its own, so the fuller objects looked up below do not change the current
  // choice.
  vtkNew<vtkTarnelTerminologyEntry> entry;
  if (!this->terminologyEntry(entry))
  {
    return QString();
  }
  // The current objects may hold little more than codes, for instance after a pick in the colour
  // table. The terminology's own type and modifier also bring the labels and the modifiers flag,
  // on which nameFromTerminology depends. If the type is not found, the name is built from what
  // the entry already has.
  vtkTarnelTerminologiesModuleLogic* logic = d->terminologyLogic();
  if (logic && !d->CurrentTerminologyName.isEmpty())
  {
    const std::string name = d->CurrentTerminologyName.toUtf8().constData();
    const CodeIdentifier category =
      vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(entry->GetCategoryObject());
    const CodeIdentifier type =
      vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(entry->GetTypeObject());
    vtkNew<vtkTarnelTerminologyType> found;
    if (logic->GetTypeInTerminologyCategory(name, category, type, found))
    {
      entry->GetTypeObject()->Copy(found);
      vtkNew<vtkTarnelTerminologyType> foundModifier;
      // The modifiers flag is read from the type just found and not from the entry, whose flag may
      // not have been filled in.
      if (found->GetHasModifiers() && hasCode(entry->GetTypeModifierObject()) &&
          logic->GetTypeModifierInTerminologyType(name, category, type,
            vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(entry->GetTypeModifierObject()),
            foundModifier))
      {
        entry->GetTypeModifierObject()->Copy(foundModifier);
      }
    }
  }
  return nameFromTerminology(entry);
}

//-----------------------------------------------------------------------------
QColor qTarnelTerminologyNavigatorWidget::recommendedColorFromCurrentTerminology()
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  if (d->CurrentRegionContextName.isEmpty() || !d->CurrentCategoryObject || !d->CurrentTypeObject)
  {
    qWarning() << Q_FUNC_INFO << ": Invalid current terminology";
    return QColor();
  }
  const unsigned char* rgb = d->CurrentTypeObject->GetHasModifiers()
                               ? d->CurrentTypeModifierObject->GetRecommendedDisplayRGBValue()
                               : d->CurrentTypeObject->GetRecommendedDisplayRGBValue();
  return QColor(rgb[0], rgb[1], rgb[2], 255);
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologyNavigatorWidget::terminologyEntry(vtkTarnelTerminologyEntry* entry)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  if (!entry)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid terminology entry object";
    return false;
  }
  vtkTarnelTerminologiesModuleLogic* logic = d->terminologyLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid terminology logic";
    return false;
  }
  // The five parts are filled in place, so each of them has to exist. If one is missing, both
  // context names are emptied, so that the entry does not point to a terminology its parts do not
  // come from.
  if (!entry->GetCategoryObject() || !entry->GetTypeObject() || !entry->GetTypeModifierObject() ||
      !entry->GetRegionObject() || !entry->GetRegionModifierObject())
  {
    qCritical() << Q_FUNC_INFO << ": Invalid terminology entry given";
    entry->SetTerminologyContextName(std::string());
    entry->SetRegionContextName(std::string());
    return false;
  }
  // In colour-table mode the context name is that of the node at this moment, so a renamed node is
  // written with its new name. If the node cannot be found, the name stored at the time of the
  // choice is used.
  QString contextName = d->CurrentTerminologyName;
  if (!d->CurrentColorNodeID.isEmpty() && logic->GetKSDLScene())
  {
    vtkKSDLColorNode* colorNode =
      vtkKSDLColorNode::SafeDownCast(logic->GetKSDLScene()->GetNodeByID(d->CurrentColorNodeID.toUtf8().constData()));
    if (colorNode && colorNode->GetName())
    {
      contextName = text(colorNode->GetName());
    }
  }
  // No terminology has been set yet, so there is no choice to hand out.
  if (contextName.isEmpty())
  {
    return false;
  }
  entry->SetTerminologyContextName(contextName.toUtf8().constData());
  if (!d->CurrentCategoryObject || !d->CurrentTypeObject)
  {
    return false;
  }
  // Copies, so the caller's entry is independent of later changes in the widget. Parts that are
  // not chosen are copied as empty ones; a true result does not mean that a type is selected.
  entry->GetCategoryObject()->Copy(d->CurrentCategoryObject);
  entry->GetTypeObject()->Copy(d->CurrentTypeObject);
  entry->GetTypeModifierObject()->Copy(d->CurrentTypeModifierObject);
  if (!d->CurrentRegionContextName.isEmpty())
  {
    entry->SetRegionContextName(d->CurrentRegionContextName.toUtf8().constData());
  }
  entry->GetRegionObject()->Copy(d->CurrentRegionObject);
  entry->GetRegionModifierObject()->Copy(d->CurrentRegionModifierObject);
  return true;
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologyNavigatorWidget::setTerminologyEntry(vtkTarnelTerminologyEntry* entry)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  if (!entry)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid terminology entry object";
    return false;
  }
  QString terminologyName;
  QString colorNodeID;
  int colorIndex = -1;
  // Fails when nothing is loaded. An entry that no terminology contains still passes and is shown
  // in a substitute terminology.
  if (!d->findTerminology(entry, terminologyName, colorNodeID, colorIndex))
  {
    return false;
  }
  // Comes first, because a change of terminology clears the category and type and refills their
  // tables.
  d->setCurrentTerminology(terminologyName, colorNodeID);
  bool result = true;
  // In colour-table mode the row is all that is needed: selecting it runs onColorSelected, which
  // copies the terms, name and colour from the node. The steps below concern the tables of the
  // other mode.
  if (!colorNodeID.isEmpty())
  {
    d->ColorTableView->selectColorByIndex(colorIndex);
    // Put off to the next turn of the event loop, because a widget that is still being set up may
    // not be visible yet and could not take the focus.
    QTimer::singleShot(0, this, SLOT(setInitialFocus()));
    return true;
  }
  vtkTarnelTerminologiesModuleLogic* logic = d->terminologyLogic();
  const std::string name = d->CurrentTerminologyName.toUtf8().constData();
  const CodeIdentifier category =
    vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(entry->GetCategoryObject());
  // The category as the terminology holds it: an entry read back from its
  // text form has the codes but not the anatomy flag.
  vtkNew<vtkTarnelTerminologyCategory> shownCategory;
  shownCategory->Copy(entry->GetCategoryObject());
  if (logic && hasCode(entry->GetCategoryObject()))
  {
    logic->GetCategoryInTerminology(name, category, shownCategory);
  }
  // Must come before the type: it clears type, modifier and region.
  d->setCurrentCategory(shownCategory);
  // The entry's own type is used unless the terminology knows it; then its version is shown, which
  // brings the modifiers flag and the recommended colour.
  vtkTarnelTerminologyType* shownType = entry->GetTypeObject();
  vtkNew<vtkTarnelTerminologyType> foundType;
  const CodeIdentifier type =
    vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(entry->GetTypeObject());
  if (logic && hasCode(entry->GetTypeObject()) && logic->GetTypeInTerminologyCategory(name, category, type, foundType))
  {
    shownType = foundType;
  }
  // Fills the modifier box for this type and clears the modifier, so the modifier is set
  // afterwards.
  d->setCurrentType(shownType);
  // Goes by the flag of the type shown, which may come from the terminology, since the entry's own
  // may be missing.
  if (shownType->GetHasModifiers() && hasCode(entry->GetTypeModifierObject()))
  {
    vtkNew<vtkTarnelTerminologyType> foundModifier;
    vtkTarnelTerminologyType* shownModifier = entry->GetTypeModifierObject();
    if (logic && logic->GetTypeModifierInTerminologyType(name, category, type,
                   vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(entry->GetTypeModifierObject()),
                   foundModifier))
    {
      shownModifier = foundModifier;
    }
    d->setCurrentTypeModifier(shownModifier);
  }

  const QString lastRegionContext = userSettings() ? userSettings()->value(LastRegionContextKey).toString() : QString();
  // The entry's region is not used for such a category. The context last used is still made
  // current, so that the region table is ready when the user moves to a category with anatomy.
  if (!shownCategory->GetShowAnatomy())
  {
    if (!lastRegionContext.isEmpty())
    {
      const int index =
        d->ComboBox_RegionContext->findText(lastRegionContext, Qt::MatchExactly | Qt::MatchCaseSensitive);
      if (index >= 0)
      {
        // The context is set by the direct call. The slot would do the same again and rewrite the
        // setting that was just read.
        QSignalBlocker blocker(d->ComboBox_RegionContext);
        d->ComboBox_RegionContext->setCurrentIndex(index);
        d->setCurrentRegionContext(lastRegionContext);
      }
    }
    QTimer::singleShot(0, this, SLOT(setInitialFocus()));
    return true;
  }

  // The context named by the entry comes first; the one last used is taken when the entry names
  // none.
  QString regionContextName = QString::fromStdString(entry->GetRegionContextName());
  if (regionContextName.isEmpty())
  {
    regionContextName = lastRegionContext;
  }
  if (!regionContextName.isEmpty())
  {
    const int index = d->ComboBox_RegionContext->findText(regionContextName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An unknown context is logged and makes the result false, but the remaining steps still run,
    // so that category and type are shown.
    if (index < 0)
    {
      qCritical() << Q_FUNC_INFO << ": Failed to find region context with context name " << regionContextName;
      result = false;
    }
    // If the box already shows this context, the region table is filled and nothing has to be
    // done. Otherwise the context is set before the region, because setting it clears the region.
    if (index != d->ComboBox_RegionContext->currentIndex())
    {
      d->setCurrentRegionContext(index < 0 ? QString() : d->ComboBox_RegionContext->itemText(index));
      QSignalBlocker blocker(d->ComboBox_RegionContext);
      d->ComboBox_RegionContext->setCurrentIndex(index);
    }
  }
  if (entry->GetRegionObject())
  {
    // The region as its context holds it (its modifiers flag included).
    vtkNew<vtkTarnelTerminologyType> shownRegion;
    shownRegion->Copy(entry->GetRegionObject());
    if (logic && hasCode(entry->GetRegionObject()) && !d->CurrentRegionContextName.isEmpty())
    {
      logic->GetRegionInRegionContext(d->CurrentRegionContextName.toUtf8().constData(),
        vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(entry->GetRegionObject()), shownRegion);
    }
    // The region modifier has to wait until after this call, which clears it and fills the
    // modifier box.
    d->setCurrentRegion(shownRegion);
    if (d->CurrentRegionObject->GetHasModifiers() && entry->GetRegionModifierObject())
    {
      // Copied straight into the state, so a modifier that the box does not list is still kept and
      // handed out again by terminologyEntry.
      d->CurrentRegionModifierObject->Copy(entry->GetRegionModifierObject());
      const int index = d->findComboBoxIndexForModifier(d->ComboBox_RegionModifier, entry->GetRegionModifierObject());
      if (index >= 0)
      {
        QSignalBlocker blocker(d->ComboBox_RegionModifier);
        d->ComboBox_RegionModifier->setCurrentIndex(index);
      }
    }
  }
  QTimer::singleShot(0, this, SLOT(setInitialFocus()));
  return result;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::terminologyInfo(TerminologyInfoBundle& info)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // Fills the bundle's own entry in place. The result is not looked at: name, colour and flags are
  // reported even when no terminology is set.
  this->terminologyEntry(info.GetTerminologyEntry());
  info.Name = d->lineEdit_Name->text();
  info.NameAutoGenerated = d->NameAutoGenerated;
  info.Color = d->ColorPickerButton_RecommendedRGB->color();
  info.ColorAutoGenerated = d->ColorAutoGenerated;
  info.GeneratedColor = d->GeneratedColor;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidget::setTerminologyInfo(TerminologyInfoBundle& info)
{
  Q_D(qTarnelTerminologyNavigatorWidget);
  // The entry goes first, because setting it may change the name and colour shown; those of the
  // bundle are applied on top. If it fails, name and colour are still taken over.
  if (!this->setTerminologyEntry(info.GetTerminologyEntry()))
  {
    qWarning() << Q_FUNC_INFO << ": Failed to set terminology entry from given terminology info bundle";
  }
  // An empty name asks for the generated one, and the flag in the bundle is then not looked at.
  if (info.Name.isEmpty())
  {
    d->setNameFromCurrentTerminology();
  }
  else
  {
    {
      // With the signal let through, onNameChanged would count the text as typed by the user. The
      // flag is taken from the bundle below instead.
      QSignalBlocker blocker(d->lineEdit_Name);
      d->lineEdit_Name->setText(info.Name);
    }
    d->NameAutoGenerated = info.NameAutoGenerated;
    // Reset makes sense if the name is the user's own and there is a type from which another could
    // be generated.
    d->pushButton_ResetName->setEnabled(!d->NameAutoGenerated && d->typeSelected());
  }
  // Has to be set before the colour is dealt with, since terminologyRecommendedColor turns to it
  // when the terms recommend none. An invalid one keeps the colour known so far.
  if (info.GeneratedColor.isValid())
  {
    d->GeneratedColor = info.GeneratedColor;
  }
  // An invalid colour asks for the recommended one, as an empty name does for the name.
  if (!info.Color.isValid())
  {
    d->setRecommendedColorFromCurrentTerminology();
  }
  else
  {
    {
      // Keeps onColorChanged from marking the colour as chosen by hand; the bundle's own flag is
      // applied next.
      QSignalBlocker blocker(d->ColorPickerButton_RecommendedRGB);
      d->ColorPickerButton_RecommendedRGB->setColor(info.Color);
    }
    d->ColorAutoGenerated = info.ColorAutoGenerated;
    // Reset needs a type, and either a colour set by hand or one that differs from the
    // recommendation. A bundle with the flag true and red as its colour still enables the button
    // if the type recommends green; with green it stays disabled.
    d->pushButton_ResetColor->setEnabled(
      d->typeSelected() &&
      (!d->ColorAutoGenerated || d->ColorPickerButton_RecommendedRGB->color() != d->terminologyRecommendedColor()));
  }
}
