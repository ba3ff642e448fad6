/*
 * Gathers the form's widgets, the current choice and the operations on both in one private object,
 * so that separate source files can work on the same state. The choice runs along two paths:
 * terminology, category, type and type modifier on one side, region context, region and region
 * modifier on the other. The populate methods are paired with setCurrent methods for the same
 * levels, and the chosen objects are kept in the Current members. The constants at the top are the
 * item data roles and settings keys these sources have in common.
 */
#ifndef qTarnelTerminologyNavigatorWidget_p_h
#define qTarnelTerminologyNavigatorWidget_p_h

// Private part of the terminology navigator, shared by its source files (the
// widget, its lists, its entries).

#include "qTarnelTerminologyNavigatorWidget.h"

#include "qKSDLSimpleColorTableView.h"

#include <vtkTarnelTerminologiesModuleLogic.h>
#include <vtkTarnelTerminologyCategory.h>
#include <vtkTarnelTerminologyEntry.h>
#include <vtkTarnelTerminologyType.h>

#include <ctkColorPickerButton.h>
#include <ctkComboBox.h>
#include <ctkExpandButton.h>
#include <ctkSearchBox.h>

#include <vtkSmartPointer.h>

#include <QColor>
#include <QFrame>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTableWidget>

#include <string>

// Forward declarations are enough here because both classes appear only as pointers. A source file
// that calls their methods has to include the full headers.
class QSettings;
class vtkCodedEntry;

using CodeIdentifier = vtkTarnelTerminologiesModuleLogic::CodeIdentifier;

namespace qTarnelTerminologyNavigatorWidgetHelpers
{
// Each role has its own offset above Qt::UserRole, so one item can carry all five values without
// one overwriting another. A new role needs an unused offset; 105 is the next after these.
const int CodingSchemeDesignatorRole = Qt::UserRole + 100;
const int CodeValueRole = Qt::UserRole + 101;
const int CategoryCodingSchemeDesignatorRole = Qt::UserRole + 102;
const int CategoryCodeValueRole = Qt::UserRole + 103;
const int CategoryCodeMeaningRole = Qt::UserRole + 104;
const int MaximumRecentContexts = 30;
// The part before the slash is the QSettings group, so these keys sit together under Terminology.
// Changing a string makes values already saved under the old key unreachable.
const char LastTerminologyContextsKey[] = "Terminology/LastTerminologyContexts";
const char LastRegionContextKey[] = "Terminology/LastRegionContext";
const char ShowCategorySelectorKey[] = "Terminology/ShowCategorySelector";
const char ShowRegionSelectorKey[] = "Terminology/ShowRegionSelector";
/// The setting holding the page where users can check their terminology
/// files, and its default.
const char ValidatorAddressKey[] = "Terminology/ValidatorAddress";
const char DefaultValidatorAddress[] = "https://tarnel.org/terminology-validator";

QString text(const char* value);
// Takes the base pointer, so it accepts categories, types, regions and modifiers alike wherever
// they derive from vtkCodedEntry; typeSelected() relies on this for the current type.
bool hasCode(vtkCodedEntry* entry);
QSettings* userSettings();
} // namespace qTarnelTerminologyNavigatorWidgetHelpers

//-----------------------------------------------------------------------------
class qTarnelTerminologyNavigatorWidgetPrivate
{
  Q_DECLARE_PUBLIC(qTarnelTerminologyNavigatorWidget);

protected:
  // Plain back pointer to the public widget, used by the Q_Q macro. The pointer itself is const,
  // so it has to be set in the constructor and cannot be redirected later.
  qTarnelTerminologyNavigatorWidget* const q_ptr;

public:
  qTarnelTerminologyNavigatorWidgetPrivate(qTarnelTerminologyNavigatorWidget& object);
  void init();
  void setupForm();

  static vtkTarnelTerminologiesModuleLogic* terminologyLogic();

  void populateTerminologyComboBox();
  // Takes a name and a colour node ID together, matching the pair CurrentTerminologyName and
  // CurrentColorNodeID in the state below.
  void setCurrentTerminology(QString terminologyName, QString colorNodeID);
  void populateCategoryTable();
  QTableWidgetItem* findTableWidgetItemForCategory(vtkTarnelTerminologyCategory* category);
  bool setCurrentCategory(vtkTarnelTerminologyCategory* category);
  void updateWidgetFromCurrentCategory();

  void populateTypeTable();
  void populateTypeModifierComboBox();
  // The table is a parameter because regions are vtkTarnelTerminologyType objects too, so the same
  // search can serve the type table and the region table.
  QTableWidgetItem* findTableWidgetItemForType(QTableWidget* table, vtkTarnelTerminologyType* type);
  // Takes the combo box for the same reason: type modifiers and region modifiers share one class.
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
  // Unlike terminologyRecommendedColor(), which has no arguments, this one is told the
  // terminology, category and type, so it can be asked about a type that is not the current one.
  QColor recommendedColorForType(const std::string& terminologyName, vtkTarnelTerminologyCategory* category,
    vtkTarnelTerminologyType* type);
  // Hands its result back through the three reference parameters, with the return value as a
  // separate yes or no; check that before using them.
  bool findTerminology(vtkTarnelTerminologyEntry* entry, QString& terminologyName, QString& colorNodeID,
    int& colorIndex);

  /// Whether a type is selected (the current type has a code value).
  bool typeSelected() const { return qTarnelTerminologyNavigatorWidgetHelpers::hasCode(this->CurrentTypeObject); }

  // Form
  QFrame* frame_TerminologyEntry = nullptr;
  // The widget pointers start as null and do not delete what they point to. Code that touches them
  // has to run after the form has been built.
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
  QString CurrentColorNodeID;
  // Smart pointers hold a reference to the chosen objects, so these stay alive even if the item or
  // list they were picked from is rebuilt. They start as null, which means nothing chosen at that
  // level.
  vtkSmartPointer<vtkTarnelTerminologyCategory> CurrentCategoryObject;
  // A list beside the single CurrentCategoryObject, since several categories can be selected at
  // once.
  QList<vtkSmartPointer<vtkTarnelTerminologyCategory>> SelectedCategoryObjects;
  vtkSmartPointer<vtkTarnelTerminologyType> CurrentTypeObject;
  vtkSmartPointer<vtkTarnelTerminologyType> CurrentTypeModifierObject;
  QString CurrentRegionContextName;
  vtkSmartPointer<vtkTarnelTerminologyType> CurrentRegionObject;
  vtkSmartPointer<vtkTarnelTerminologyType> CurrentRegionModifierObject;
  QString NoneItemName;
  bool NameAutoGenerated = true;
  bool ColorAutoGenerated = true;
  // A default QColor is invalid, so until a colour is assigned isValid() tells that none has been
  // generated.
  QColor GeneratedColor;
  bool TerminologyComboBoxPopulating = false;
  bool RegionContextComboBoxPopulating = false;
  qKSDLSimpleColorTableView* ColorTableView = nullptr;
};

#endif
