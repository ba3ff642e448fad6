#ifndef ctkDICOMTestFiles_h
#define ctkDICOMTestFiles_h

// Small DICOM files made by the tests: one 4 x 3 image of 16-bit samples
// with the given attributes.

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcdicent.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <QFile>
#include <QMap>
#include <QString>

#include <vector>

namespace ctkDICOMTest
{
/// Writes a DICOM file with the attributes (keyword to value; "Rows" and
/// "Columns" give the image size, 4 x 3 by default) and an image whose
/// samples count up from \a first. Returns whether it was written.
inline bool writeInstance(const QString& fileName, const QMap<QString, QString>& attributes, Uint16 first = 0)
{
  DcmFileFormat file;
  DcmDataset* dataset = file.getDataset();
  const Uint16 rows = attributes.value("Rows", "3").toUShort();
  const Uint16 columns = attributes.value("Columns", "4").toUShort();
  dataset->putAndInsertString(DCM_SpecificCharacterSet,
    attributes.value("SpecificCharacterSet", "ISO_IR 192").toUtf8().constData());
  dataset->putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
  for (auto it = attributes.begin(); it != attributes.end(); ++it)
  {
    if (it.key() == "Rows" || it.key() == "Columns" || it.key() == "SpecificCharacterSet")
    {
      continue;
    }
    DcmTagKey key;
    const DcmDictEntry* entry = nullptr;
    const DcmDataDictionary& dictionary = dcmDataDict.rdlock();
    entry = dictionary.findEntry(it.key().toLatin1().constData());
    if (entry)
    {
      key = entry->getKey();
    }
    dcmDataDict.rdunlock();
    if (!entry)
    {
      return false;
    }
    const QByteArray value =
      attributes.value("SpecificCharacterSet") == "ISO_IR 100" ? it.value().toLatin1() : it.value().toUtf8();
    if (dataset->putAndInsertString(key, value.constData()).bad())
    {
      return false;
    }
  }
  dataset->putAndInsertUint16(DCM_Rows, rows);
  dataset->putAndInsertUint16(DCM_Columns, columns);
  dataset->putAndInsertUint16(DCM_SamplesPerPixel, 1);
  dataset->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
  dataset->putAndInsertUint16(DCM_BitsAllocated, 16);
  dataset->putAndInsertUint16(DCM_BitsStored, 16);
  dataset->putAndInsertUint16(DCM_HighBit, 15);
  dataset->putAndInsertUint16(DCM_PixelRepresentation, 0);
  std::vector<Uint16> pixels(std::size_t(rows) * columns);
  for (std::size_t i = 0; i < pixels.size(); ++i)
  {
    pixels[i] = static_cast<Uint16>(first + i);
  }
  dataset->putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
  return file.saveFile(QFile::encodeName(fileName).constData(), EXS_LittleEndianExplicit).good();
}
} // namespace ctkDICOMTest

#endif
