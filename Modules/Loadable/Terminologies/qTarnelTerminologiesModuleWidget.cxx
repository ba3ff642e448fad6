#include "qTarnelTerminologiesModuleWidget.h"

#include <vtkTarnelTerminologiesModuleLogic.h>
#include <vtkTarnelTerminologyType.h>

#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkNew.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using CodeIdentifier = vtkTarnelTerminologiesModuleLogic::CodeIdentifier;

//-----------------------------------------------------------------------------
class qTarnelTerminologiesModuleWidgetPrivate
{
public:
  QLineEdit* SearchBox = nullptr;
  QTreeWidget* ContextTree = nullptr;

  static QTreeWidgetItem* newItem(const CodeIdentifier& code)
  {
    QTreeWidgetItem* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(code.CodeMeaning));
    item->setText(1, QString::fromStdString(code.CodingSchemeDesignator + ":" + code.CodeValue));
    return item;
  }
};

//-----------------------------------------------------------------------------
qTarnelTerminologiesModuleWidget::qTarnelTerminologiesModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTerminologiesModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelTerminologiesModuleWidget::~qTarnelTerminologiesModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleWidget::setup()
{
  Q_D(qTarnelTerminologiesModuleWidget);
  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  d->SearchBox = new QLineEdit(this);
  d->SearchBox->setObjectName("SearchBox");
  d->SearchBox->setPlaceholderText(tr("Search types and regions"));
  d->SearchBox->setClearButtonEnabled(true);
  layout->addWidget(d->SearchBox);
  d->ContextTree = new QTreeWidget(this);
  d->ContextTree->setObjectName("ContextTree");
  d->ContextTree->setColumnCount(2);
  d->ContextTree->setHeaderLabels(QStringList() << tr("Meaning") << tr("Code"));
  d->ContextTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  layout->addWidget(d->ContextTree, 1);
  connect(d->SearchBox, SIGNAL(textChanged(QString)), this, SLOT(updateContextTree()));
  if (vtkObject* logic = this->logic())
  {
    this->qvtkConnect(logic, vtkCommand::ModifiedEvent, this, SLOT(updateContextTree()));
  }
  this->updateContextTree();
  this->Superclass::setup();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleWidget::updateContextTree()
{
  Q_D(qTarnelTerminologiesModuleWidget);
  if (!d->ContextTree)
  {
    return;
  }
  d->ContextTree->clear();
  vtkTarnelTerminologiesModuleLogic* logic = vtkTarnelTerminologiesModuleLogic::SafeDownCast(this->logic());
  if (!logic)
  {
    return;
  }
  const std::string search = d->SearchBox->text().toStdString();
  const bool searching = !search.empty();

  std::vector<std::string> names;
  logic->GetLoadedTerminologyNames(names);
  for (const std::string& name : names)
  {
    QTreeWidgetItem* terminologyItem = new QTreeWidgetItem(QStringList() << QString::fromStdString(name));
    std::vector<CodeIdentifier> categories;
    logic->FindCategoriesInTerminology(name, categories, std::string());
    for (const CodeIdentifier& category : categories)
    {
      std::vector<CodeIdentifier> types;
      vtkNew<vtkCollection> typeObjects;
      logic->FindTypesInTerminologyCategory(name, category, types, search, typeObjects);
      if (searching && types.empty())
      {
        continue;
      }
      QTreeWidgetItem* categoryItem = d->newItem(category);
      terminologyItem->addChild(categoryItem);
      for (size_t i = 0; i < types.size(); ++i)
      {
        QTreeWidgetItem* typeItem = d->newItem(types[i]);
        vtkTarnelTerminologyType* type =
          vtkTarnelTerminologyType::SafeDownCast(typeObjects->GetItemAsObject(static_cast<int>(i)));
        if (type && type->HasRecommendedDisplayColor())
        {
          const unsigned char* rgb = type->GetRecommendedDisplayRGBValue();
          typeItem->setData(0, Qt::DecorationRole, QColor(rgb[0], rgb[1], rgb[2]));
        }
        categoryItem->addChild(typeItem);
        std::vector<CodeIdentifier> modifiers;
        logic->GetTypeModifiersInTerminologyType(name, category, types[i], modifiers);
        for (const CodeIdentifier& modifier : modifiers)
        {
          typeItem->addChild(d->newItem(modifier));
        }
      }
    }
    d->ContextTree->addTopLevelItem(terminologyItem);
    terminologyItem->setExpanded(true);
    for (int i = 0; searching && i < terminologyItem->childCount(); ++i)
    {
      terminologyItem->child(i)->setExpanded(true);
    }
  }

  logic->GetLoadedRegionContextNames(names);
  for (const std::string& name : names)
  {
    QTreeWidgetItem* contextItem = new QTreeWidgetItem(QStringList() << QString::fromStdString(name));
    std::vector<CodeIdentifier> regions;
    logic->FindRegionsInRegionContext(name, regions, search);
    for (const CodeIdentifier& region : regions)
    {
      QTreeWidgetItem* regionItem = d->newItem(region);
      contextItem->addChild(regionItem);
      std::vector<CodeIdentifier> modifiers;
      logic->GetRegionModifiersInRegion(name, region, modifiers);
      for (const CodeIdentifier& modifier : modifiers)
      {
        regionItem->addChild(d->newItem(modifier));
      }
    }
    d->ContextTree->addTopLevelItem(contextItem);
    contextItem->setExpanded(searching);
  }
}
