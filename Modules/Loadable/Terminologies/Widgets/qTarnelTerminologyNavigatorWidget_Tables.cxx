/*
 * Keeps the navigator's lists and the Current* selection objects in step along two chains:
 * terminology, category, type and type modifier, and region context, region and region modifier. A
 * setter resets the objects below its own level, copies the new choice into its Current* object,
 * then calls populate methods that query the terminologies logic and refill the dependent lists.
 * Several populate methods read the Current* objects to decide which row to select, so state has
 * to be updated before the refill. Choosing a category also clears the region, because the
 * category decides whether anatomy applies. Rows are identified by coding scheme and code value
 * kept in item data roles, with the visible text as the first lookup key.
 */
#include "qTarnelTerminologyNavigatorWidget.h"
#include "qTarnelTerminologyNavigatorWidget_p.h"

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

// The terminology, category, type and region lists: filling them and
// selecting in them.

using namespace qTarnelTerminologyNavigatorWidgetHelpers;

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::populateTerminologyComboBox()
{
  // With signals of both combo boxes blocked, emptying and refilling them does not look like the
  // user picking a terminology. The two boxes receive the same items in the same order, which lets
  // setCurrentTerminology apply one index to both.
  QSignalBlocker blocker(this->ComboBox_Terminology);
  QSignalBlocker blocker2(this->ComboBox_Terminology_2);
  this->ComboBox_Terminology->clear();
  this->ComboBox_Terminology_2->clear();
  vtkTarnelTerminologiesModuleLogic* logic = terminologyLogic();
  if (!logic)
  {
    return;
  }
  // While this flag is set, setCurrentTerminology leaves the stored list of recent contexts alone.
  this->TerminologyComboBoxPopulating = true;
  std::vector<std::string> names;
  logic->GetLoadedTerminologyNames(names);
  for (const std::string& name : names)
  {
    this->ComboBox_Terminology->addItem(QString::fromStdString(name));
    this->ComboBox_Terminology_2->addItem(QString::fromStdString(name));
  }
  // Color nodes follow the terminologies and carry their node ID as item data, whereas terminology
  // items have none. That is how the two kinds are told apart, even if a color node and a
  // terminology share a name.
  if (vtkKSDLScene* scene = logic->GetKSDLScene())
  {
    for (const std::string& id : logic->GetCompatibleColorNodeIDs())
    {
      vtkKSDLColorNode* colorNode = vtkKSDLColorNode::SafeDownCast(scene->GetNodeByID(id.c_str()));
      // IDs that do not resolve to a named color node are skipped, since the name is the visible
      // text.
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
  // Selecting what is already current returns early, which preserves the chosen category and type
  // instead of resetting them below.
  if (terminologyName == this->CurrentTerminologyName && colorNodeID == this->CurrentColorNodeID)
  {
    return;
  }
  // An empty color node ID means a terminology, found by its exact text; otherwise the item is
  // found by the ID in its data. If nothing matches, the index is -1 and both boxes show no
  // selection, but the rest of the switch still goes ahead.
  const int index = colorNodeID.isEmpty()
                      ? this->ComboBox_Terminology->findText(terminologyName, Qt::MatchExactly | Qt::MatchCaseSensitive)
                      : this->ComboBox_Terminology->findData(colorNodeID);
  {
    // The boxes only mirror the choice made here, so their signals are held back for the length of
    // this block to avoid re-entering through index changes.
    QSignalBlocker blocker(this->ComboBox_Terminology);
    QSignalBlocker blocker2(this->ComboBox_Terminology_2);
    this->ComboBox_Terminology->setCurrentIndex(index);
    this->ComboBox_Terminology_2->setCurrentIndex(index);
  }
  if (!this->TerminologyComboBoxPopulating && userSettings())
  {
    QString entry = terminologyName;
    // A color table is remembered by its node's name rather than its ID. If the node cannot be
    // resolved, the passed terminology name is stored.
    if (!colorNodeID.isEmpty() && logic->GetKSDLScene())
    {
      vtkKSDLColorNode* colorNode =
        vtkKSDLColorNode::SafeDownCast(logic->GetKSDLScene()->GetNodeByID(colorNodeID.toUtf8().constData()));
      if (colorNode && colorNode->GetName())
      {
        entry = text(colorNode->GetName());
      }
    }
    // Removing the entry before prepending it moves a repeated choice to the front instead of
    // duplicating it: with A, B, C stored, choosing B gives B, A, C. The list is then cut to
    // MaximumRecentContexts, dropping the oldest entries.
    QStringList recent = userSettings()->value(LastTerminologyContextsKey).toStringList();
    recent.removeOne(entry);
    recent.prepend(entry);
    userSettings()->setValue(LastTerminologyContextsKey, QStringList(recent.mid(0, MaximumRecentContexts)));
  }
  // A category or type of the previous terminology must not survive the switch, and the populate
  // calls below would otherwise try to select it again.
  this->CurrentCategoryObject->Initialize();
  this->CurrentTypeObject->Initialize();
  this->CurrentTypeModifierObject->Initialize();
  // Both members have to be set before the tables are filled, because the populate methods take
  // the terminology from CurrentTerminologyName and not from an argument.
  this->CurrentTerminologyName = terminologyName;
  this->CurrentColorNodeID = colorNodeID;
  const bool terminologyMode = colorNodeID.isEmpty();
  if (terminologyMode)
  {
    // Filled from the top down, as the types depend on the categories and the modifiers on the
    // type.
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
    vtkKSDLScene* scene = logic->GetKSDLScene();
    // A missing scene, or an ID that is not a color node, sets a null node on the view, so it does
    // not keep showing the previous table.
    this->ColorTableView->setKSDLColorNode(
      scene ? vtkKSDLColorNode::SafeDownCast(scene->GetNodeByID(colorNodeID.toUtf8().constData())) : nullptr);
  }
  // Exactly one of the two frames is switched on: the category and type lists for a terminology,
  // or the color table for a color node.
  this->frame_TerminologyEntry->setVisible(terminologyMode);
  this->frame_ColorTable->setVisible(!terminologyMode);
  emit q->selectionValidityChanged(this->typeSelected());
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::populateCategoryTable()
{
  // Clearing the contents deletes the items but keeps the row count, hence the separate
  // setRowCount(0) when no terminology is set.
  this->tableWidget_Category->clearContents();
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
  // The search text is applied by the logic, so the table holds only the matching categories and
  // its row count reflects the filter.
  logic->FindCategoriesInTerminology(this->CurrentTerminologyName.toUtf8().constData(), categories,
    this->SearchBox_Category->text().toUtf8().constData());
  // The rows must exist before setItem is called, because the table does not accept an item for a
  // row outside its range. From setItem on, the table owns the item.
  this->tableWidget_Category->setRowCount(static_cast<int>(categories.size()));
  QTableWidgetItem* current = nullptr;
  for (size_t row = 0; row < categories.size(); ++row)
  {
    const CodeIdentifier& code = categories[row];
    QTableWidgetItem* item = new QTableWidgetItem(QString::fromStdString(code.CodeMeaning));
    item->setData(CodingSchemeDesignatorRole, QString::fromStdString(code.CodingSchemeDesignator));
    item->setData(CodeValueRole, QString::fromStdString(code.CodeValue));
    this->tableWidget_Category->setItem(static_cast<int>(row), 0, item);
    // The current category is recognized by scheme and value together, not by its displayed
    // meaning. The null check on the scheme comes first because comparing a std::string with a
    // null char pointer is undefined.
    if (hasCode(this->CurrentCategoryObject) && this->CurrentCategoryObject->GetCodingSchemeDesignator() &&
        code.CodingSchemeDesignator == this->CurrentCategoryObject->GetCodingSchemeDesignator() &&
        code.CodeValue == this->CurrentCategoryObject->GetCodeValue())
    {
      current = item;
    }
  }
  // A current category that is still listed stays selected. If there is none, or the filter hid
  // it, the selection is extended to the whole table, so that types are not narrowed to one
  // category.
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
  // A category without a code or with an empty scheme cannot be identified reliably and is treated
  // as not found.
  if (!category || !hasCode(category) || !category->GetCodingSchemeDesignator() ||
      !*category->GetCodingSchemeDesignator())
  {
    return nullptr;
  }
  // The visible text narrows the candidates, then scheme and value settle the match, since
  // different codes may share a meaning. A category hidden by the search filter has no row and
  // gives null.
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
  // Makes a copy of the category current and refreshes what depends on it. The result only tells
  // whether the category has a row in the table: false for a category hidden by the search, even
  // though it is now current. The category table's own selection is not changed here.
  Q_Q(qTarnelTerminologyNavigatorWidget);
  this->CurrentTypeObject->Initialize();
  this->CurrentTypeModifierObject->Initialize();
  this->CurrentRegionObject->Initialize();
  this->CurrentRegionModifierObject->Initialize();
  if (!category)
  {
    this->CurrentCategoryObject->Initialize();
    return false;
  }
  // The copy has to precede the refills, which read the category from CurrentCategoryObject.
  this->CurrentCategoryObject->Copy(category);
  this->populateTypeTable();
  this->populateTypeModifierComboBox();
  // The region was reset above, so the table must not keep showing the old one as current. The
  // region rows themselves stay, as they depend on the region context and not on the category.
  this->tableWidget_Region->setCurrentItem(nullptr);
  this->populateRegionModifierComboBox();
  this->updateWidgetFromCurrentCategory();
  // Changing the category has just discarded the type, so the selection is incomplete until a type
  // is set.
  emit q->selectionValidityChanged(false);
  return this->findTableWidgetItemForCategory(category) != nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::updateWidgetFromCurrentCategory()
{
  Q_Q(qTarnelTerminologyNavigatorWidget);
  // A single row is usually just the None entry, which has no modifiers to offer.
  if (this->tableWidget_Type->rowCount() == 1)
  {
    this->ComboBox_TypeModifier->setEnabled(false);
  }
  else
  {
    this->SearchBox_Type->setEnabled(true);
  }
  const bool anatomy = this->CurrentCategoryObject->GetShowAnatomy();
  this->ComboBox_RegionContext->setEnabled(anatomy);
  this->tableWidget_Region->setEnabled(anatomy);
  this->SearchBox_Region->setEnabled(anatomy);
  // The region modifier stays disabled regardless of anatomy until setCurrentRegion has a region
  // that offers modifiers.
  this->ComboBox_RegionModifier->setEnabled(false);
  // An open region section keeps its button enabled even for a category without anatomy, so that
  // it can still be collapsed. A closed one can be opened only if anatomy applies.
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
    // The Up slot runs at 50, 150 and 250 ms and the Down slot at 100 and 200 ms, so the sequence
    // ends with Up. The widget is the receiver, so pending calls are dropped if it is destroyed
    // first. The slots are looked up by name at run time, so renaming one is not caught by the
    // compiler.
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
  QList<vtkTarnelTerminologyCategory*> categories;
  // The categories selected in the table take precedence. CurrentCategoryObject is used only when
  // that list is empty.
  for (const auto& category : this->SelectedCategoryObjects)
  {
    categories << category.GetPointer();
  }
  if (categories.isEmpty() && hasCode(this->CurrentCategoryObject))
  {
    categories << this->CurrentCategoryObject.GetPointer();
  }
  // Without a terminology or category there is nothing to query, and the table shows the None
  // entry alone, as the current item.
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
  // Copied into std::string because the byte array from toUtf8 is a temporary; a bare pointer to
  // its data would dangle after this statement.
  const std::string terminologyName = this->CurrentTerminologyName.toUtf8().constData();
  const std::string search = this->SearchBox_Type->text().toUtf8().constData();
  // One row to be created. SourceCategory is borrowed from the objects gathered above and is used
  // only within this call; the color may be invalid, meaning that no swatch is shown.
  struct TypeInfo
  {
    CodeIdentifier TypeIdentifier;
    vtkTarnelTerminologyCategory* SourceCategory;
    QColor RecommendedColor;
  };
  std::vector<TypeInfo> types;
  // Holds the codes already listed, so a type found in several categories gets one row, credited
  // to the first of them. For example, value T1 with scheme S gives the key T1S; when a second
  // category yields it again, insert reports false and the type is skipped.
  std::set<std::string> listed;
  for (vtkTarnelTerminologyCategory* category : categories)
  {
    std::vector<CodeIdentifier> identifiers;
    vtkNew<vtkCollection> typeObjects;
    logic->FindTypesInTerminologyCategory(terminologyName,
      vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(category), identifiers, search, typeObjects);
    for (size_t i = 0; i < identifiers.size(); ++i)
    {
      const std::string key = identifiers[i].CodeValue + identifiers[i].CodingSchemeDesignator;
      if (!listed.insert(key).second)
      {
        continue;
      }
      // The collection is filled alongside the identifiers, and index i refers to the same type in
      // both. Skipped duplicates therefore still have to advance i.
      vtkTarnelTerminologyType* type =
        vtkTarnelTerminologyType::SafeDownCast(typeObjects->GetItemAsObject(static_cast<int>(i)));
      types.push_back({ identifiers[i], category, this->recommendedColorForType(terminologyName, category, type) });
    }
  }
  // The None entry is offered only when no search is active, and it shifts the types down by one
  // row. Three types without a search take rows 1 to 3 of 4; with a search they take rows 0 to 2
  // of 3.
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
    // The originating category is stored with the row, because the type code alone does not tell
    // which of several listed categories it came from.
    item->setData(CategoryCodingSchemeDesignatorRole, text(info.SourceCategory->GetCodingSchemeDesignator()));
    item->setData(CategoryCodeValueRole, text(info.SourceCategory->GetCodeValue()));
    item->setData(CategoryCodeMeaningRole, text(info.SourceCategory->GetCodeMeaning()));
    item->setToolTip(QString("Category: %1 (anatomy:%2)")
                       .arg(text(info.SourceCategory->GetCodeMeaning()))
                       .arg(info.SourceCategory->GetShowAnatomy() ? "available" : "N/A"));
    if (info.RecommendedColor.isValid())
    {
      item->setData(Qt::DecorationRole, info.RecommendedColor);
    }
    this->tableWidget_Type->setItem(static_cast<int>(i) + first, 0, item);
    if (hasCode(this->CurrentTypeObject) &&
        info.TypeIdentifier.CodingSchemeDesignator ==
          text(this->CurrentTypeObject->GetCodingSchemeDesignator()).toStdString() &&
        info.TypeIdentifier.CodeValue == this->CurrentTypeObject->GetCodeValue())
    {
      current = item;
    }
  }
  // Preference order for the current row: the type already current, then None, then the first
  // search match. A search without matches leaves the table empty and selects nothing.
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
  // Serves both the type and the region table, as regions are held in type objects too. The scheme
  // must not be empty: the None row has no code data, and an empty scheme could be confused with
  // it.
  if (!table || !type || !hasCode(type) || !type->GetCodingSchemeDesignator() || !*type->GetCodingSchemeDesignator())
  {
    return nullptr;
  }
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
  // Looks only at the displayed meaning, not at the code in the item data; the first equal text
  // wins. The result is -1 for null arguments as well as for no match.
  if (!comboBox || !modifier)
  {
    return -1;
  }
  return comboBox->findText(text(modifier->GetCodeMeaning()), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologyNavigatorWidgetPrivate::setCurrentType(vtkTarnelTerminologyType* type)
{
  Q_Q(qTarnelTerminologyNavigatorWidget);
  // A modifier belongs to the type it was chosen for, so it is dropped on every type change,
  // including a change to no type.
  this->CurrentTypeModifierObject->Initialize();
  if (!type)
  {
    this->CurrentTypeObject->Initialize();
    // The row is set to follow the state, not as a user action, so the table must not signal it as
    // a new selection.
    QSignalBlocker blocker(this->tableWidget_Type);
    this->tableWidget_Type->setCurrentCell(0, 0);
    emit q->selectionValidityChanged(true);
    return false;
  }
  this->CurrentTypeObject->Copy(type);
  // Relies on the copy above. The box stays empty for a type without modifiers, so the count
  // decides whether it is enabled: a type with modifiers has at least the "No type modifier"
  // entry.
  this->populateTypeModifierComboBox();
  this->ComboBox_TypeModifier->setEnabled(this->ComboBox_TypeModifier->count() > 0);
  emit q->selectionValidityChanged(true);
  QTableWidgetItem* item = this->findTableWidgetItemForType(this->tableWidget_Type, type);
  // The type is already current at this point; false only reports that it has no row, for instance
  // because the search filter hides it.
  if (!item)
  {
    return false;
  }
  QSignalBlocker blocker(this->tableWidget_Type);
  this->tableWidget_Type->setCurrentItem(item);
  return true;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::populateTypeModifierComboBox()
{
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
  // Index 0 stands for no modifier and carries no item data, so real modifiers start at index 1.
  this->ComboBox_TypeModifier->addItem(qTarnelTerminologyNavigatorWidget::tr("No type modifier"));
  std::vector<CodeIdentifier> modifiers;
  logic->GetTypeModifiersInTerminologyType(this->CurrentTerminologyName.toUtf8().constData(),
    vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(this->CurrentCategoryObject),
    vtkTarnelTerminologiesModuleLogic::GetCodeIdentifierFromCodedEntry(this->CurrentTypeObject), modifiers);
  for (const CodeIdentifier& modifier : modifiers)
  {
    // A combo box item added this way has a single user data value, so scheme and value are packed
    // into one map, keyed by the role numbers as strings.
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
  if (!modifier)
  {
    this->CurrentTypeModifierObject->Initialize();
    qCritical() << Q_FUNC_INFO << ": Invalid type modifier object set";
    return false;
  }
  // The modifier becomes current before it is looked up, so a false result below means it is not
  // in the box, not that it was rejected.
  this->CurrentTypeModifierObject->Copy(modifier);
  const int index = this->findComboBoxIndexForModifier(this->ComboBox_TypeModifier, modifier);
  if (index < 0)
  {
    return false;
  }
  QSignalBlocker blocker(this->ComboBox_TypeModifier);
  this->ComboBox_TypeModifier->setCurrentIndex(index);
  return true;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyNavigatorWidgetPrivate::populateRegionContextComboBox()
{
  // Signals are not blocked here, and clearing the box or adding its first item changes its index.
  // The flag marks those changes as part of the fill.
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
  // Region and modifier belong to the old context and are reset first; otherwise
  // populateRegionTable would look for the old region among the new rows.
  this->CurrentRegionObject->Initialize();
  this->CurrentRegionModifierObject->Initialize();
  this->CurrentRegionContextName = contextName;
  if (contextName.isEmpty())
  {
    return;
  }
  this->populateRegionTable();
  this->populateRegionModifierComboBox();
  if (this->tableWidget_Region->rowCount() > 0)
  {
    // Filling the table does not by itself make it usable: regions are enabled only if the current
    // category allows anatomy.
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
  // The extra row is for None, which here stays in row 0 during a search too, unlike in the type
  // table. Region i therefore goes to row i + 1, so two matches fill rows 1 and 2 of 3.
  this->tableWidget_Region->setRowCount(static_cast<int>(regions.size()) + 1);
  QTableWidgetItem* noneItem = new QTableWidgetItem(this->NoneItemName);
  this->tableWidget_Region->setItem(0, 0, noneItem);
  // None remains current unless a listed region has the same scheme and value as
  // CurrentRegionObject.
  QTableWidgetItem* current = noneItem;
  for (size_t i = 0; i < regions.size(); ++i)
  {
    QTableWidgetItem* item = new QTableWidgetItem(QString::fromStdString(regions[i].CodeMeaning));
    item->setData(CodingSchemeDesignatorRole, QString::fromStdString(regions[i].CodingSchemeDesignator));
    item->setData(CodeValueRole, QString::fromStdString(regions[i].CodeValue));
    this->tableWidget_Region->setItem(static_cast<int>(i) + 1, 0, item);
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
  // Without a context, a coded region or modifiers, the box is left empty and disabled. A zero
  // count is what setCurrentRegion then sees.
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
  this->ComboBox_RegionModifier->addItem(qTarnelTerminologyNavigatorWidget::tr("No region modifier"));
  for (const CodeIdentifier& modifier : modifiers)
  {
    QVariantMap data;
    data[QString::number(CodingSchemeDesignatorRole)] = QString::fromStdString(modifier.CodingSchemeDesignator);
    data[QString::number(CodeValueRole)] = QString::fromStdString(modifier.CodeValue);
    this->ComboBox_RegionModifier->addItem(QString::fromStdString(modifier.CodeMeaning), data);
  }
  // Restores the current modifier by its text, starting after the "No region modifier" entry. With
  // Left and Right at indices 1 and 2, a current modifier Right selects 2; without a match the
  // index stays 0.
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
  // Reset before the modifier box is refilled below, so that a modifier of the previous region is
  // not selected again for the new one.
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
  const bool anatomy = this->CurrentCategoryObject->GetShowAnatomy();
  this->ComboBox_RegionContext->setEnabled(anatomy);
  this->tableWidget_Region->setEnabled(anatomy);
  this->SearchBox_Region->setEnabled(anatomy);
  this->ComboBox_RegionModifier->setEnabled(false);
  // A category without anatomy cannot have a region, so the request is refused and any earlier
  // region is cleared as well.
  if (!anatomy)
  {
    this->CurrentRegionObject->Initialize();
    return false;
  }
  this->CurrentRegionObject->Copy(region);
  this->populateRegionModifierComboBox();
  this->ComboBox_RegionModifier->setEnabled(this->ComboBox_RegionModifier->count() > 0);
  // A region without a code means no region: the object is reset and row 0, the None entry,
  // becomes current. This returns false, just as for a region that has no row.
  if (!hasCode(region))
  {
    this->CurrentRegionObject->Initialize();
    QSignalBlocker blocker(this->tableWidget_Region);
    this->tableWidget_Region->setCurrentCell(0, 0);
    return false;
  }
  QTableWidgetItem* item = this->findTableWidgetItemForType(this->tableWidget_Region, region);
  if (!item)
  {
    return false;
  }
  // The blocker lasts until the return, so selecting the row does not report the region back as a
  // new choice.
  QSignalBlocker blocker(this->tableWidget_Region);
  this->tableWidget_Region->setCurrentItem(item);
  return true;
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologyNavigatorWidgetPrivate::setCurrentRegionModifier(vtkTarnelTerminologyType* modifier)
{
  if (!modifier)
  {
    this->CurrentRegionModifierObject->Initialize();
    qCritical() << Q_FUNC_INFO << ": Invalid region modifier object set";
    return false;
  }
  // As with the type modifier, the object is set even if the box has no such entry; the result
  // tells only whether the box could show it.
  this->CurrentRegionModifierObject->Copy(modifier);
  const int index = this->findComboBoxIndexForModifier(this->ComboBox_RegionModifier, modifier);
  if (index < 0)
  {
    return false;
  }
  QSignalBlocker blocker(this->ComboBox_RegionModifier);
  this->ComboBox_RegionModifier->setCurrentIndex(index);
  return true;
}
