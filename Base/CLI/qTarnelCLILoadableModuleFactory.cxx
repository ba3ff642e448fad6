/*
 * Turns the shared libraries found in the tool folders into qTarnelCLIModule objects. The factory
 * registers candidate files and makes one item per library; the item's load() and then
 * instanciator() build the module. Two routes fill the description: with an XML file beside the
 * library, the text comes from that file and the library is opened later through a target
 * callback; without one, load() opens the library and its exported symbols supply text, entry
 * point and logo. Both routes end in resolveSymbols(), which stores the entry point's address as
 * the description's target.
 */
#include "qTarnelCLILoadableModuleFactory.h"

#include "qTarnelCLIModule.h"
#include "qTarnelCLIModuleFactoryHelper.h"

#include <qTarnelUtils.h>

#include <ModuleDescription.h>
#include <ModuleLogo.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdint>

namespace
{
QString tr(const char* text)
{
  // The context is the module class, so these messages share their translations with the texts
  // that qTarnelCLIModule passes to tr().
  return QCoreApplication::translate("qTarnelCLIModule", text);
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelCLILoadableModuleFactoryItem::qTarnelCLILoadableModuleFactoryItem(const QString& tempDirectory)
  : TempDirectory(tempDirectory)
{
}

QString qTarnelCLILoadableModuleFactoryItem::xmlModuleDescriptionFilePath() const
{
  const QFileInfo info(this->path());
  // Everything from the first dot on is cut before the name is extracted: "libBlurLib.so.2"
  // becomes "libBlurLib" and leads to "Blur.xml" in the same folder.
  const QString baseName = info.fileName().section('.', 0, 0);
  return QDir(info.path()).filePath(qTarnelUtils::extractModuleNameFromLibraryName(baseName) + ".xml");
}

bool qTarnelCLILoadableModuleFactoryItem::load()
{
  if (QFile::exists(this->xmlModuleDescriptionFilePath()))
  {
    // Success is reported with the library still closed, so no symbol can be resolved until
    // loadLibraryAndResolveSymbols() has run.
    return true;
  }
  return this->Superclass::load();
}

void* qTarnelCLILoadableModuleFactoryItem::symbol(const QString& name)
{
  SymbolAddressType address = this->symbolAddress(name);
  if (!address)
  {
    // The logo symbols are not in the list the factory passes to setSymbols(), so they are found
    // through this direct lookup in the opened library.
    address = this->Library.resolve(name.toLatin1().constData());
  }
  return reinterpret_cast<void*>(address);
}

qTarnelAbstractCoreModule* qTarnelCLILoadableModuleFactoryItem::instanciator()
{
  qTarnelCLIModule* module = new qTarnelCLIModule;
  QString xml;
  const QString xmlFilePath = this->xmlModuleDescriptionFilePath();
  if (QFile::exists(xmlFilePath))
  {
    QFile file(xmlFilePath);
    if (!file.open(QIODevice::ReadOnly))
    {
      this->appendInstantiateErrorString(tr("CLI description: %1").arg(xmlFilePath));
      this->appendInstantiateErrorString(tr("Failed to read XML Description"));
      delete module;
      return nullptr;
    }
    xml = QString::fromUtf8(file.readAll());
    // The callback gets this item as a raw pointer, so the item has to exist for as long as the
    // description may still call it.
    module->moduleDescription().SetTargetCallback(this,
      &qTarnelCLILoadableModuleFactoryItem::loadLibraryAndResolveSymbols);
  }
  else
  {
    // An empty text does not end the attempt here: resolveSymbols() still runs, so a library
    // lacking both symbols reports both errors before the module is deleted.
    xml = this->resolveXMLModuleDescriptionSymbol();
    if (!this->resolveSymbols(module->moduleDescription()))
    {
      delete module;
      return nullptr;
    }
  }
  if (xml.isEmpty())
  {
    delete module;
    return nullptr;
  }
  // The type goes in before the XML because setXmlModuleDescription() registers the description
  // right after parsing it; by then the type and the target, or the target callback, are in place.
  module->setModuleType("SharedObjectModule");
  module->setXmlModuleDescription(xml);
  module->setTempDirectory(this->TempDirectory);
  module->setPath(this->path());
  module->setInstalled(qTarnelCLIModuleFactoryHelper::isInstalled(this->path()));
  module->setBuiltIn(qTarnelCLIModuleFactoryHelper::isBuiltIn(this->path()));
  return module;
}

QString qTarnelCLILoadableModuleFactoryItem::resolveXMLModuleDescriptionSymbol()
{
  const char* xml = static_cast<const char*>(this->symbol("XMLModuleDescription"));
  if (!xml)
  {
    this->appendInstantiateErrorString(tr("CLI loadable: %1").arg(this->path()));
    this->appendInstantiateErrorString(tr("Failed to retrieve XML Description"));
    return QString();
  }
  return QString::fromUtf8(xml);
}

bool qTarnelCLILoadableModuleFactoryItem::resolveSymbols(ModuleDescription& description)
{
  void* entryPoint = this->symbol("ModuleEntryPoint");
  if (!entryPoint)
  {
    this->appendInstantiateErrorString(tr("CLI loadable: %1").arg(this->path()));
    this->appendInstantiateErrorString(tr("Failed to retrieve Module Entry Point"));
    return false;
  }
  char target[256];
  // The address becomes text such as "tarnel:0x7f12a0"; the exact form of %p depends on the
  // platform. snprintf would cut the text at 255 characters, far more than an address needs.
  std::snprintf(target, sizeof(target), "tarnel:%p", entryPoint);
  description.SetTarget(target);
  ModuleLogo logo;
  // A logo is optional: without one the description keeps the logo it had and the call still
  // succeeds.
  if (updateLogo(this, logo))
  {
    description.SetLogo(logo);
  }
  return true;
}

bool qTarnelCLILoadableModuleFactoryItem::updateLogo(qTarnelCLILoadableModuleFactoryItem* item, ModuleLogo& logo)
{
  if (!item)
  {
    return false;
  }
  typedef const char* (*ModuleLogoFunction)(int* width, int* height, int* pixelSize, unsigned long* bufferLength);
  ModuleLogoFunction logoFunction = reinterpret_cast<ModuleLogoFunction>(item->symbol("GetModuleLogo"));
  const char* logoImage = static_cast<const char*>(item->symbol("ModuleLogoImage"));
  int width = 0;
  int height = 0;
  int pixelSize = 0;
  unsigned long bufferLength = 0;
  const char* data = nullptr;
  // An exported function takes precedence over exported data, and it reports the sizes itself
  // through the four pointers.
  if (logoFunction)
  {
    data = logoFunction(&width, &height, &pixelSize, &bufferLength);
  }
  else if (logoImage)
  {
    data = logoImage;
    const char* names[] = { "ModuleLogoWidth", "ModuleLogoHeight", "ModuleLogoPixelSize", "ModuleLogoLength" };
    void* values[4];
    bool all = true;
    for (int i = 0; i < 4; ++i)
    {
      values[i] = item->symbol(names[i]);
      if (!values[i])
      {
        item->appendLoadErrorString(tr("Failed to resolve expected symbol '%1'").arg(names[i]));
        // The loop goes on after a miss, so one pass records an error for each missing symbol.
        all = false;
      }
    }
    // The numbers are read only when all four symbols exist, so no null pointer is followed.
    // Otherwise they stay 0, and moduleLogoToImage() returns a null image for a length of 0.
    if (all)
    {
      // The sizes are read as 32-bit integers and the length as a 64-bit one, so the library has
      // to export variables of exactly these widths.
      width = *static_cast<const int32_t*>(values[0]);
      height = *static_cast<const int32_t*>(values[1]);
      pixelSize = *static_cast<const int32_t*>(values[2]);
      bufferLength = static_cast<unsigned long>(*static_cast<const uint64_t*>(values[3]));
    }
  }
  else
  {
    return false;
  }
  logo.SetLogo(data, width, height, pixelSize, bufferLength, 0);
  return true;
}

bool qTarnelCLILoadableModuleFactoryItem::loadLibraryAndResolveSymbols(void* itemPointer,
  ModuleDescription& description)
{
  qTarnelCLILoadableModuleFactoryItem* item = static_cast<qTarnelCLILoadableModuleFactoryItem*>(itemPointer);
  if (!item)
  {
    return false;
  }
  // The base class version is called on purpose: the item's own load() would find the XML file
  // again and return true without opening the library.
  if (!item->Superclass::load())
  {
    qWarning() << "Failed to load" << item->path();
    qWarning() << "QLibrary error message(s): ";
    qWarning() << item->loadErrorStrings();
    return false;
  }
  return item->resolveSymbols(description);
}

//-----------------------------------------------------------------------------
class qTarnelCLILoadableModuleFactoryPrivate
{
public:
  QString TempDirectory = QDir::tempPath();
};

qTarnelCLILoadableModuleFactory::qTarnelCLILoadableModuleFactory()
  : d_ptr(new qTarnelCLILoadableModuleFactoryPrivate)
{
  // Resolved by the base classes when a library is loaded; symbol() looks here first.
  this->setSymbols(QStringList() << "XMLModuleDescription"
                                 << "ModuleEntryPoint");
}

qTarnelCLILoadableModuleFactory::~qTarnelCLILoadableModuleFactory() = default;

void qTarnelCLILoadableModuleFactory::registerItems()
{
  this->registerAllFileItems(qTarnelCLIModuleFactoryHelper::modulePaths());
}

bool qTarnelCLILoadableModuleFactory::isValidFile(const QFileInfo& file) const
{
  // The tests run from cheap to specific: isCLILoadableModule() is asked only about regular files
  // whose name has a library suffix.
  return file.isFile() && QLibrary::isLibrary(file.fileName()) &&
         qTarnelUtils::isCLILoadableModule(file.absoluteFilePath());
}

QString qTarnelCLILoadableModuleFactory::fileNameToKey(const QString& fileName) const
{
  return qTarnelUtils::extractModuleNameFromLibraryName(fileName);
}

void qTarnelCLILoadableModuleFactory::setTempDirectory(const QString& tempDirectory)
{
  Q_D(qTarnelCLILoadableModuleFactory);
  d->TempDirectory = tempDirectory;
}

QString qTarnelCLILoadableModuleFactory::tempDirectory() const
{
  Q_D(const qTarnelCLILoadableModuleFactory);
  return d->TempDirectory;
}

ctkAbstractFactoryItem<qTarnelAbstractCoreModule>* qTarnelCLILoadableModuleFactory::createFactoryFileBasedItem()
{
  Q_D(qTarnelCLILoadableModuleFactory);
  // The item copies the folder when it is created, so a later setTempDirectory() does not reach
  // items that already exist.
  return new qTarnelCLILoadableModuleFactoryItem(d->TempDirectory);
}
