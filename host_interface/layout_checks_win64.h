/* The documented layout on 64-bit Windows (x86-64, interface 13.0) and native x86-64 Linux: the offset of
 * every field and function slot the plug-in or the host uses, and the size of every record passed by value or
 * allocated by the other side. Source: the SDK guide at ae-plugins.docsforadobe.dev (PF_InData, PF_OutData,
 * PF_EffectWorld / PF_LayerDef, PF_ParamDef, SmartFX, the suite pages) and the field and slot order of the
 * docs.rs listings of after-effects-sys and premiere-sys. Offsets follow from the documented order and types
 * under this target's alignment rules (doubles 8-aligned inside records); they are written out here so that a
 * changed declaration cannot move a field unnoticed. Included by layout_check.h. */
#pragma once

PF_AT(PF_InData, inter, 0);
PF_AT(PF_InData, utils, 176);
PF_AT(PF_InData, effect_ref, 184);
PF_AT(PF_InData, quality, 192);
PF_AT(PF_InData, version, 196);
PF_AT(PF_InData, serial_num, 200);
PF_AT(PF_InData, appl_id, 204);
PF_AT(PF_InData, num_params, 208);
PF_AT(PF_InData, current_time, 224);
PF_AT(PF_InData, time_step, 228);
PF_AT(PF_InData, total_time, 232);
PF_AT(PF_InData, time_scale, 240);
PF_AT(PF_InData, width, 252);
PF_AT(PF_InData, height, 256);
PF_AT(PF_InData, extent_hint, 260);
PF_AT(PF_InData, downsample_x, 284);
PF_AT(PF_InData, downsample_y, 292);
PF_AT(PF_InData, pixel_aspect_ratio, 300);
PF_AT(PF_InData, in_flags, 308);
PF_AT(PF_InData, global_data, 312);
PF_AT(PF_InData, sequence_data, 320);
PF_AT(PF_InData, frame_data, 328);
PF_AT(PF_InData, src_snd, 352);
PF_AT(PF_InData, pica_basicP, 384);
PF_SIZE(PF_InData, 408);
PF_AT(PF_InteractCallbacks, checkout_param, 0); /* slot 0 */
PF_AT(PF_InteractCallbacks, checkin_param, 8);  /* slot 1 */
PF_AT(PF_InteractCallbacks, add_param, 16);     /* slot 2 */
PF_AT(PF_InteractCallbacks, abort, 24);         /* slot 3 */
PF_AT(PF_InteractCallbacks, progress, 32);      /* slot 4 */
PF_SIZE(PF_InteractCallbacks, 176);
PF_AT(PF_OutData, my_version, 0);
PF_AT(PF_OutData, name, 4);
PF_AT(PF_OutData, global_data, 40);
PF_AT(PF_OutData, num_params, 48);
PF_AT(PF_OutData, sequence_data, 56);
PF_AT(PF_OutData, flat_sdata_size, 64);
PF_AT(PF_OutData, frame_data, 72);
PF_AT(PF_OutData, width, 80);
PF_AT(PF_OutData, height, 84);
PF_AT(PF_OutData, origin, 88);
PF_AT(PF_OutData, out_flags, 96);
PF_AT(PF_OutData, return_msg, 100);
PF_AT(PF_OutData, start_sampL, 356);
PF_AT(PF_OutData, dest_snd, 368);
PF_AT(PF_OutData, out_flags2, 400);
PF_SIZE(PF_OutData, 408);
PF_AT(PF_UtilCallbacks, fill, 72);                 /* slot 9 */
PF_AT(PF_UtilCallbacks, host_new_handle, 160);     /* slot 20 */
PF_AT(PF_UtilCallbacks, host_lock_handle, 168);    /* slot 21 */
PF_AT(PF_UtilCallbacks, host_unlock_handle, 176);  /* slot 22 */
PF_AT(PF_UtilCallbacks, host_dispose_handle, 184); /* slot 23 */
PF_AT(PF_UtilCallbacks, ansi, 208);                /* slot 26 */
PF_AT(PF_UtilCallbacks, colorCB, 368);
PF_AT(PF_UtilCallbacks, host_get_handle_size, 440);
PF_AT(PF_ANSICallbacks, ceil, 16);     /* slot 2 */
PF_AT(PF_ANSICallbacks, floor, 48);    /* slot 6 */
PF_AT(PF_ANSICallbacks, sprintf, 120); /* slot 15 */
PF_AT(PF_ANSICallbacks, strcpy, 128);  /* slot 16 */
PF_SIZE(PF_ANSICallbacks, 160);
PF_AT(PF_LayerDef, reserved0, 0);
PF_AT(PF_LayerDef, reserved1, 8);
PF_AT(PF_LayerDef, world_flags, 16);
PF_AT(PF_LayerDef, data, 24);
PF_AT(PF_LayerDef, rowbytes, 32);
PF_AT(PF_LayerDef, width, 36);
PF_AT(PF_LayerDef, height, 40);
PF_AT(PF_LayerDef, extent_hint, 44);
PF_AT(PF_LayerDef, platform_ref, 64);
PF_AT(PF_LayerDef, reserved_long1, 72);
PF_AT(PF_LayerDef, reserved_long4, 80);
PF_AT(PF_LayerDef, pix_aspect_ratio, 88);
PF_AT(PF_LayerDef, reserved_long2, 96);
PF_AT(PF_LayerDef, origin_x, 104);
PF_AT(PF_LayerDef, origin_y, 108);
PF_AT(PF_LayerDef, reserved_long3, 112);
PF_AT(PF_LayerDef, dephault, 116);
PF_SIZE(PF_LayerDef, 120);
PF_SIZE(PF_ParamDefUnion, 120);
PF_SIZE(PF_ParamDef, 176);
PF_SIZE(PF_PopupDef, 16);
PF_SIZE(PF_CheckBoxDef, 16);
PF_AT(PF_SampPB, src, 16);
PF_AT(PF_SampPB, samp_behave, 24);
PF_AT(PF_SampPB, comp_mode, 36);
PF_AT(PF_SampPB, mask0, 48);
PF_AT(PF_SampPB, fcm_table, 56);
PF_AT(PF_SampPB, fcd_table, 64);
PF_AT(PF_SampPB, reserved, 72);
PF_SIZE(PF_SampPB, 104);
PF_AT(PF_PreRenderOutput, result_rect, 0);
PF_AT(PF_PreRenderOutput, max_result_rect, 16);
PF_AT(PF_PreRenderOutput, solid, 32);
PF_AT(PF_PreRenderOutput, flags, 34);
PF_AT(PF_PreRenderOutput, pre_render_data, 40);
PF_AT(PF_PreRenderOutput, delete_pre_render_data_func, 48);
PF_SIZE(PF_PreRenderOutput, 56);
PF_AT(PF_PreRenderInput, output_request, 0);
PF_AT(PF_PreRenderInput, bitdepth, 44);
PF_AT(PF_PreRenderInput, gpu_data, 48);
PF_AT(PF_SmartRenderInput, output_request, 0);
PF_AT(PF_SmartRenderInput, bitdepth, 44);
PF_AT(PF_SmartRenderInput, pre_render_data, 48);
PF_AT(PF_PreRenderCallbacks, checkout_layer, 0);          /* slot 0 */
PF_AT(PF_PreRenderExtra, input, 0);                       /* slot 0 */
PF_AT(PF_PreRenderExtra, output, 8);                      /* slot 1 */
PF_AT(PF_PreRenderExtra, cb, 16);                         /* slot 2 */
PF_AT(PF_SmartRenderCallbacks, checkout_layer_pixels, 0); /* slot 0 */
PF_AT(PF_SmartRenderCallbacks, checkin_layer_pixels, 8);  /* slot 1 */
PF_AT(PF_SmartRenderCallbacks, checkout_output, 16);      /* slot 2 */
PF_AT(PF_SmartRenderExtra, input, 0);                     /* slot 0 */
PF_AT(PF_SmartRenderExtra, cb, 8);                        /* slot 1 */
PF_AT(SPBasicSuite, AcquireSuite, 0);                     /* slot 0 */
PF_AT(SPBasicSuite, ReleaseSuite, 8);                     /* slot 1 */
PF_SIZE(SPBasicSuite, 56);
PF_AT(PF_HandleSuite1, host_new_handle, 0);                     /* slot 0 */
PF_AT(PF_HandleSuite1, host_lock_handle, 8);                    /* slot 1 */
PF_AT(PF_HandleSuite1, host_unlock_handle, 16);                 /* slot 2 */
PF_AT(PF_HandleSuite1, host_dispose_handle, 24);                /* slot 3 */
PF_AT(PF_WorldSuite1, new_world, 0);                            /* slot 0 */
PF_AT(PF_WorldSuite1, dispose_world, 8);                        /* slot 1 */
PF_AT(PF_WorldSuite2, PF_NewWorld, 0);                          /* slot 0 */
PF_AT(PF_WorldSuite2, PF_DisposeWorld, 8);                      /* slot 1 */
PF_AT(PF_WorldSuite2, PF_GetPixelFormat, 16);                   /* slot 2 */
PF_AT(PF_Sampling8Suite1, area_sample, 16);                     /* slot 2 */
PF_AT(PF_Sampling16Suite1, area_sample16, 16);                  /* slot 2 */
PF_AT(PF_SamplingFloatSuite1, area_sample_float, 16);           /* slot 2 */
PF_AT(PF_ANSISuite1, sprintf, 120);                             /* slot 15 */
PF_AT(PF_ParamUtilsSuite1, PF_GetCurrentState, 8);              /* slot 1 */
PF_AT(PF_ParamUtilsSuite1, PF_HasParamChanged, 16);             /* slot 2 */
PF_AT(AEGP_UtilitySuite3, AEGP_RegisterWithAEGP, 56);           /* slot 7 */
PF_AT(AEGP_PFInterfaceSuite1, AEGP_GetNewEffectForEffect, 8);   /* slot 1 */
PF_AT(AEGP_StreamSuite2, AEGP_GetNewEffectStreamByIndex, 40);   /* slot 5 */
PF_AT(AEGP_StreamSuite2, AEGP_DisposeStream, 56);               /* slot 7 */
PF_AT(AEGP_DynamicStreamSuite2, AEGP_SetDynamicStreamFlag, 40); /* slot 5 */
PF_AT(AEGP_EffectSuite2, AEGP_DisposeEffect, 64);               /* slot 8 */
