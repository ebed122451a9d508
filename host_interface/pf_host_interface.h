/* Everything a plug-in and its host share: include this one header. */
#pragma once

#include "aegp_suites.h"
#include "pf_basic_types.h"
#include "pf_commands.h"
#include "pf_params.h"
#include "pf_records.h"
#include "pf_smart_render.h"
#include "pf_suites.h"
#include "sp_basic_suite.h"

/* The documented layout, checked at compile time for the target being built. */
#include "layout_check.h"
