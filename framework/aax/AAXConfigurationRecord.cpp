/*
 * Forwards one channel configuration to an effect descriptor; a null descriptor gets
 * AAX_ERROR_NULL_OBJECT, otherwise the descriptor's own checks decide.
 */
#include "framework/aax/AAXConfigurationRecord.h"

#include "framework/aax/AAXEffectDescriptor.h"

AAXResult RegisterAAXConfiguration(AAXEffectDescriptor* descriptor,
                                   const AAXConfigurationRecord& record) {
  if (descriptor == nullptr) return AAX_ERROR_NULL_OBJECT;
  return descriptor->AddConfiguration(record);
}
