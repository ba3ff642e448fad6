#ifndef DWIMetaDataDictionaryValidator_h
#define DWIMetaDataDictionaryValidator_h

// Reads and writes the diffusion-weighted entries of an image's metadata
// dictionary under the key names and value kinds of the toolkit's NRRD
// reader and writer: gradient directions ("DWMRI_gradient_%04u"), b-value,
// modality, measurement frame and the per-axis centerings and thicknesses.

#include <itkMatrix.h>
#include <itkMetaDataDictionary.h>
#include <vnl/vnl_vector_fixed.h>

#include <string>
#include <vector>

class DWIMetaDataDictionaryValidator
{
public:
  using Double3x1 = vnl_vector_fixed<double, 3>;
  using GradientTableType = std::vector<Double3x1>;
  using RotationMatrixType = itk::Matrix<double, 3, 3>;
  using StringVectorType = std::vector<std::string>;
  using DoubleVectorType = std::vector<double>;

  DWIMetaDataDictionaryValidator() = default;
  ~DWIMetaDataDictionaryValidator() = default;

  /// The held dictionary itself.
  itk::MetaDataDictionary& GetMetaDataDictionary();
  /// The held dictionary becomes a copy of rhs.
  void SetMetaDataDictionary(const itk::MetaDataDictionary& rhs);

  void SetStringDictObject(const std::string& key, const std::string& value);

  /// "DWMRI_gradient_" and the index, zero-padded to four digits at least.
  std::string GetGradientKeyString(int index) const;
  /// The base, "[", the index and "]".
  std::string GetIndexedKeyString(const std::string& base, const std::size_t index) const;

  /// Raises the toolkit's exception when the dictionary has no gradient of
  /// that index. Components the text does not supply are 0.
  Double3x1 GetGradient(int index) const;
  void SetGradient(int index, const Double3x1& gradient);
  int GetGradientCount();
  /// The gradients of every gradient key, in the order of their indices.
  GradientTableType GetGradientTable() const;
  /// Writes the table from index 0 and erases the keys that follow it up
  /// to the first gap.
  void SetGradientTable(GradientTableType& myGradientTable);
  void DeleteGradientTable();

  double GetBValue() const;
  void SetBValue(const double bvalue);

  std::string GetModality() const;
  void SetModality(const std::string& modality);

  /// Raises the toolkit's exception when the dictionary holds no usable
  /// measurement frame. Elements the stored rows do not supply are those of
  /// the identity.
  RotationMatrixType GetMeasurementFrame() const;
  void SetMeasurementFrame(const RotationMatrixType& input);

  StringVectorType GetCenterings() const;
  void SetCenterings(const StringVectorType& input);
  DoubleVectorType GetThicknesses() const;
  void SetThicknesses(const DoubleVectorType& input);

  StringVectorType GenericGetStringVector(const std::string& base, const std::size_t numElements,
    const std::string& defaultValue) const;
  DoubleVectorType GenericGetDoubleVector(const std::string& base, const std::size_t numElements,
    const double defaultValue) const;
  void GenericSetStringVector(const StringVectorType& values, const std::string& base);
  void GenericSetDoubleVector(const DoubleVectorType& values, const std::string& base);

private:
  itk::MetaDataDictionary m_dict;
};

#endif
