/* The documented layout on 32-bit Windows (x86, interface 12.10): the offset of every field and function slot
 * the plug-in or the host uses, and the size of every record passed by value or allocated by the other side.
 * Source: the SDK guide at ae-plugins.docsforadobe.dev (PF_InData, PF_OutData, PF_EffectWorld / PF_LayerDef,
 * PF_ParamDef, SmartFX, the suite pages) and the field and slot order of the docs.rs listings of
 * after-effects-sys and premiere-sys.
 * Offsets follow from the documented order and types under this target's alignment rules
 * (doubles 8-aligned inside records); they are written out here so that a changed declaration
 * cannot move a field unnoticed. Included by layout_check.h. */
#pragma once

PF_AT(PF_InData, inter, 0);
PF_AT(PF_InData, utils, 88);
PF_AT(PF_InData, effect_ref, 92);
PF_AT(PF_InData, quality, 96);
PF_AT(PF_InData, version, 100);
PF_AT(PF_InData, serial_num, 104);
PF_AT(PF_InData, appl_id, 108);
PF_AT(PF_InData, num_params, 112);
PF_AT(PF_InData, current_time, 128);
PF_AT(PF_InData, time_step, 132);
PF_AT(PF_InData, total_time, 136);
PF_AT(PF_InData, time_scale, 144);
PF_AT(PF_InData, width, 156);
PF_AT(PF_InData, height, 160);
PF_AT(PF_InData, extent_hint, 164);
PF_AT(PF_InData, downsample_x, 188);
PF_AT(PF_InData, downsample_y, 196);
PF_AT(PF_InData, pixel_aspect_ratio, 204);
PF_AT(PF_InData, in_flags, 212);
PF_AT(PF_InData, global_data, 216);
PF_AT(PF_InData, sequence_data, 220);
PF_AT(PF_InData, frame_data, 224);
PF_AT(PF_InData, src_snd, 240);
PF_AT(PF_InData, pica_basicP, 264);
PF_SIZE(PF_InData, 280);
PF_AT(PF_InteractCallbacks, checkout_param, 0); /* slot 0 */
PF_AT(PF_InteractCallbacks, checkin_param, 4);  /* slot 1 */
PF_AT(PF_InteractCallbacks, add_param, 8);      /* slot 2 */
PF_AT(PF_InteractCallbacks, abort, 12);         /* slot 3 */
PF_AT(PF_InteractCallbacks, progress, 16);      /* slot 4 */
PF_SIZE(PF_InteractCallbacks, 88);
PF_AT(PF_OutData, my_version, 0);
PF_AT(PF_OutData, name, 4);
PF_AT(PF_OutData, global_data, 36);
PF_AT(PF_OutData, num_params, 40);
PF_AT(PF_OutData, sequence_data, 44);
PF_AT(PF_OutData, flat_sdata_size, 48);
PF_AT(PF_OutData, frame_data, 52);
PF_AT(PF_OutData, width, 56);
PF_AT(PF_OutData, height, 60);
PF_AT(PF_OutData, origin, 64);
PF_AT(PF_OutData, out_flags, 72);
PF_AT(PF_OutData, return_msg, 76);
PF_AT(PF_OutData, start_sampL, 332);
PF_AT(PF_OutData, dest_snd, 344);
PF_AT(PF_OutData, out_flags2, 368);
PF_SIZE(PF_OutData, 376);
PF_AT(PF_UtilCallbacks, fill, 36);                /* slot 9 */
PF_AT(PF_UtilCallbacks, host_new_handle, 80);     /* slot 20 */
PF_AT(PF_UtilCallbacks, host_lock_handle, 84);    /* slot 21 */
PF_AT(PF_UtilCallbacks, host_unlock_handle, 88);  /* slot 22 */
PF_AT(PF_UtilCallbacks, host_dispose_handle, 92); /* slot 23 */
PF_AT(PF_UtilCallbacks, ansi, 104);               /* slot 26 */
PF_AT(PF_UtilCallbacks, colorCB, 184);
PF_AT(PF_UtilCallbacks, host_get_handle_size, 220);
PF_AT(PF_ANSICallbacks, ceil, 8);     /* slot 2 */
PF_AT(PF_ANSICallbacks, floor, 24);   /* slot 6 */
PF_AT(PF_ANSICallbacks, sprintf, 60); /* slot 15 */
PF_AT(PF_ANSICallbacks, strcpy, 64);  /* slot 16 */
PF_SIZE(PF_ANSICallbacks, 80);
PF_AT(PF_LayerDef, reserved0, 0);
PF_AT(PF_LayerDef, reserved1, 4);
PF_AT(PF_LayerDef, world_flags, 8);
PF_AT(PF_LayerDef, data, 12);
PF_AT(PF_LayerDef, rowbytes, 16);
PF_AT(PF_LayerDef, width, 20);
PF_AT(PF_LayerDef, height, 24);
PF_AT(PF_LayerDef, extent_hint, 28);
PF_AT(PF_LayerDef, platform_ref, 44);
PF_AT(PF_LayerDef, reserved_long1, 48);
PF_AT(PF_LayerDef, reserved_long4, 52);
PF_AT(PF_LayerDef, pix_aspect_ratio, 56);
PF_AT(PF_LayerDef, reserved_long2, 64);
PF_AT(PF_LayerDef, origin_x, 68);
PF_AT(PF_LayerDef, origin_y, 72);
PF_AT(PF_LayerDef, reserved_long3, 76);
PF_AT(PF_LayerDef, dephault, 80);
PF_SIZE(PF_LayerDef, 84);
PF_SIZE(PF_ParamDefUnion, 96);
PF_SIZE(PF_ParamDef, 152);
PF_SIZE(PF_PopupDef, 12);
PF_SIZE(PF_CheckBoxDef, 12);
PF_AT(PF_SampPB, src, 12);
PF_AT(PF_SampPB, samp_behave, 16);
PF_AT(PF_SampPB, comp_mode, 28);
PF_AT(PF_SampPB, mask0, 40);
PF_AT(PF_SampPB, fcm_table, 44);
PF_AT(PF_SampPB, fcd_table, 48);
PF_AT(PF_SampPB, reserved, 52);
PF_SIZE(PF_SampPB, 84);
PF_AT(PF_PreRenderOutput, result_rect, 0);
PF_AT(PF_PreRenderOutput, max_result_rect, 16);
PF_AT(PF_PreRenderOutput, solid, 32);
PF_AT(PF_PreRenderOutput, flags, 34);
PF_AT(PF_PreRenderOutput, pre_render_data, 36);
PF_AT(PF_PreRenderOutput, delete_pre_render_data_func, 40);
PF_SIZE(PF_PreRenderOutput, 44);
PF_AT(PF_PreRenderInput, output_request, 0);
PF_AT(PF_PreRenderInput, bitdepth, 44);
PF_AT(PF_PreRenderInput, gpu_data, 48);
PF_AT(PF_SmartRenderInput, output_request, 0);
PF_AT(PF_SmartRenderInput, bitdepth, 44);
PF_AT(PF_SmartRenderInput, pre_render_data, 48);
PF_AT(PF_PreRenderCallbacks, checkout_layer, 0);          /* slot 0 */
PF_AT(PF_PreRenderExtra, input, 0);                       /* slot 0 */
PF_AT(PF_PreRenderExtra, output, 4);                      /* slot 1 */
PF_AT(PF_PreRenderExtra, cb, 8);                          /* slot 2 */
PF_AT(PF_SmartRenderCallbacks, checkout_layer_pixels, 0); /* slot 0 */
PF_AT(PF_SmartRenderCallbacks, checkin_layer_pixels, 4);  /* slot 1 */
PF_AT(PF_SmartRenderCallbacks, checkout_output, 8);       /* slot 2 */
PF_AT(PF_SmartRenderExtra, input, 0);                     /* slot 0 */
PF_AT(PF_SmartRenderExtra, cb, 4);                        /* slot 1 */
PF_AT(SPBasicSuite, AcquireSuite, 0);                     /* slot 0 */
PF_AT(SPBasicSuite, ReleaseSuite, 4);                     /* slot 1 */
PF_SIZE(SPBasicSuite, 28);
PF_AT(PF_HandleSuite1, host_new_handle, 0);                     /* slot 0 */
PF_AT(PF_HandleSuite1, host_lock_handle, 4);                    /* slot 1 */
PF_AT(PF_HandleSuite1, host_unlock_handle, 8);                  /* slot 2 */
PF_AT(PF_HandleSuite1, host_dispose_handle, 12);                /* slot 3 */
PF_AT(PF_WorldSuite1, new_world, 0);                            /* slot 0 */
PF_AT(PF_WorldSuite1, dispose_world, 4);                        /* slot 1 */
PF_AT(PF_WorldSuite2, PF_NewWorld, 0);                          /* slot 0 */
PF_AT(PF_WorldSuite2, PF_DisposeWorld, 4);                      /* slot 1 */
PF_AT(PF_WorldSuite2, PF_GetPixelFormat, 8);                    /* slot 2 */
PF_AT(PF_Sampling8Suite1, area_sample, 8);                      /* slot 2 */
PF_AT(PF_Sampling16Suite1, area_sample16, 8);                   /* slot 2 */
PF_AT(PF_SamplingFloatSuite1, area_sample_float, 8);            /* slot 2 */
PF_AT(PF_ANSISuite1, sprintf, 60);                              /* slot 15 */
PF_AT(PF_ParamUtilsSuite1, PF_GetCurrentState, 4);              /* slot 1 */
PF_AT(PF_ParamUtilsSuite1, PF_HasParamChanged, 8);              /* slot 2 */
PF_AT(AEGP_UtilitySuite3, AEGP_RegisterWithAEGP, 28);           /* slot 7 */
PF_AT(AEGP_PFInterfaceSuite1, AEGP_GetNewEffectForEffect, 4);   /* slot 1 */
PF_AT(AEGP_StreamSuite2, AEGP_GetNewEffectStreamByIndex, 20);   /* slot 5 */
PF_AT(AEGP_StreamSuite2, AEGP_DisposeStream, 28);               /* slot 7 */
PF_AT(AEGP_DynamicStreamSuite2, AEGP_SetDynamicStreamFlag, 20); /* slot 5 */
PF_AT(AEGP_EffectSuite2, AEGP_DisposeEffect, 32);               /* slot 8 */
