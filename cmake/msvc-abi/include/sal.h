// The source-code annotations (SAL) that the standard library's headers and sources
// use, as nothing: this build does not run the code analysis they are written for.
// Wine's sal.h gives most; the rest are added here, each only where still undefined.
#pragma once
#include_next <sal.h>

#ifndef _Analysis_assume_
// The argument list is variadic and unused, so the preprocessor drops whatever stands in the
// parentheses, commas included. The expression is never evaluated: `_Analysis_assume_(p != 0);`
// leaves a lone `;`, and a side effect written inside would not happen. A macro of this form is
// replaced only where a parenthesis follows its name.
#  define _Analysis_assume_(...)
#endif
#ifndef _Analysis_assume_lock_held_
// Tells an analyser that a lock is held; at run time it neither takes nor tests the lock.
#  define _Analysis_assume_lock_held_(...)
#endif
#ifndef _Guarded_by_
// Stands before a member or variable, so `_Guarded_by_(m) int n;` compiles as `int n;`. Nothing
// then ties n to m, and each access still has to take the lock itself.
#  define _Guarded_by_(...)
#endif
#ifndef _In_NLS_string_
#  define _In_NLS_string_(...)
#endif
#ifndef _In_range_
// The two bounds go together: `_In_range_(0, 9) int n` becomes `int n`, and a caller passing 10
// gets neither a diagnostic nor a run-time check. A function that depends on the range has to test
// it.
#  define _In_range_(...)
#endif
#ifndef _In_reads_
// The size usually names another parameter, often one declared later, as in `_In_reads_(n) const
// int* p, size_t n`. That compiles because the name is gone before the compiler looks anything up.
#  define _In_reads_(...)
#endif
#ifndef _In_reads_bytes_
// The byte forms count bytes and the plain forms count elements: three 4-byte ints are 3 for
// `_In_reads_` and 12 here. As both expand to nothing, mixing them up does not show in this build.
#  define _In_reads_bytes_(...)
#endif
#ifndef _In_reads_z_
#  define _In_reads_z_(...)
#endif
#ifndef _In_reads_opt_
// The opt forms describe a pointer that may be null. With the annotation gone, only the function's
// own null test covers that case.
#  define _In_reads_opt_(...)
#endif
#ifndef _In_reads_bytes_opt_
#  define _In_reads_bytes_opt_(...)
#endif
#ifndef _Inout_bytecount_
#  define _Inout_bytecount_(...)
#endif
#ifndef _Inout_updates_
#  define _Inout_updates_(...)
#endif
#ifndef _Inout_updates_z_
#  define _Inout_updates_z_(...)
#endif
#ifndef _Out_writes_
// Gives the capacity of the buffer, not how much of it gets filled; the all and to forms below say
// more about the part written.
#  define _Out_writes_(...)
#endif
#ifndef _Out_writes_all_
#  define _Out_writes_all_(...)
#endif
#ifndef _Out_writes_bytes_
#  define _Out_writes_bytes_(...)
#endif
#ifndef _Out_writes_opt_
#  define _Out_writes_opt_(...)
#endif
#ifndef _Out_writes_to_opt_
#  define _Out_writes_to_opt_(...)
#endif
#ifndef _Out_writes_to_
// Takes two arguments, the capacity and the count written. The second is often the keyword
// `return`, as in `_Out_writes_to_(8, return)`, which is valid only because the preprocessor
// discards it before the compiler parses the declaration.
#  define _Out_writes_to_(...)
#endif
#ifndef _Out_writes_z_
#  define _Out_writes_z_(...)
#endif
#ifndef _Out_writes_bytes_all_
#  define _Out_writes_bytes_all_(...)
#endif
#ifndef _Out_writes_bytes_to_
#  define _Out_writes_bytes_to_(...)
#endif
#ifndef _Out_writes_bytes_opt_
#  define _Out_writes_bytes_opt_(...)
#endif
#ifndef _Post_equal_to_
#  define _Post_equal_to_(...)
#endif
#ifndef _Post_readable_size_
#  define _Post_readable_size_(...)
#endif
#ifndef _Post_satisfies_
// Annotations nested in the argument, such as `_Old_(x)`, go with it and need no definition of
// their own.
#  define _Post_satisfies_(...)
#endif
#ifndef _Pre_satisfies_
// States a precondition but is no assertion: a call that breaks it compiles and runs on without a
// stop.
#  define _Pre_satisfies_(...)
#endif
#ifndef _Ret_range_
#  define _Ret_range_(...)
#endif
#ifndef _Success_
// Written before a whole function declaration, as in `_Success_(return != 0) int f();`, which
// leaves `int f();`. The return type and the mangled name stay as they are.
#  define _Success_(...)
#endif
#ifndef _When_
// The second argument is itself one or more annotations, so `_When_(n != 0, _Out_writes_(n)) int*
// p` disappears as one piece and leaves `int* p`.
#  define _When_(...)
#endif
#ifndef _Post_writable_byte_size_
#  define _Post_writable_byte_size_(...)
#endif
#ifndef _Post_writable_size_
// Describes the memory a function returns or hands back, counted in elements; the size that is
// really allocated depends on the function body alone.
#  define _Post_writable_size_(...)
#endif
#ifndef _Ret_writes_bytes_maybenull_
#  define _Ret_writes_bytes_maybenull_(...)
#endif
#ifndef _Ret_writes_maybenull_
#  define _Ret_writes_maybenull_(...)
#endif
#ifndef _Ret_writes_
#  define _Ret_writes_(...)
#endif
#ifndef _Acquires_lock_
// The lock annotations from here on expand to nothing on functions that take or release a lock.
// They generate no locking code, so removing the real call from a function body leaves it unlocked
// with no complaint from this build.
#  define _Acquires_lock_(...)
#endif
#ifndef _Releases_lock_
#  define _Releases_lock_(...)
#endif
#ifndef _Acquires_exclusive_lock_
#  define _Acquires_exclusive_lock_(...)
#endif
#ifndef _Releases_exclusive_lock_
#  define _Releases_exclusive_lock_(...)
#endif
#ifndef _Acquires_shared_lock_
#  define _Acquires_shared_lock_(...)
#endif
#ifndef _Releases_shared_lock_
#  define _Releases_shared_lock_(...)
#endif
#ifndef _Requires_lock_held_
// A duty on the caller, who must already hold the named lock; the function does not verify it.
#  define _Requires_lock_held_(...)
#endif
#ifndef _Requires_lock_not_held_
#  define _Requires_lock_not_held_(...)
#endif
#ifndef _Requires_exclusive_lock_held_
#  define _Requires_exclusive_lock_held_(...)
#endif
#ifndef _Requires_shared_lock_held_
#  define _Requires_shared_lock_held_(...)
#endif
#ifndef _Out_range_
#  define _Out_range_(...)
#endif
#ifndef _Deref_out_range_
#  define _Deref_out_range_(...)
#endif
#ifndef _Field_range_
// On a structure member the annotation leaves the declaration unchanged: `_Field_range_(0, 7) int
// n;` is a full int, not a 3-bit field, and the layout is the same with or without it.
#  define _Field_range_(...)
#endif
#ifndef _Field_size_
// Ties a pointer member to the member that holds its element count. Code that changes one must
// keep the other in step, as no check remains.
#  define _Field_size_(...)
#endif
#ifndef _Field_size_opt_
#  define _Field_size_opt_(...)
#endif
#ifndef _Field_size_bytes_
#  define _Field_size_bytes_(...)
#endif
#ifndef _Field_size_part_
#  define _Field_size_part_(...)
#endif
#ifndef _Inexpressible_
// Used as the size inside another annotation when the real bound cannot be written as an
// expression; the outer macro usually discards it first.
#  define _Inexpressible_(...)
#endif
#ifndef _Pre_writable_size_
#  define _Pre_writable_size_(...)
#endif
#ifndef _Pre_readable_size_
#  define _Pre_readable_size_(...)
#endif
#ifndef _Post_invalid_
#  define _Post_invalid_(...)
#endif
#ifndef _Outptr_result_buffer_
#  define _Outptr_result_buffer_(...)
#endif
#ifndef _Out_writes_bytes_to_opt_
#  define _Out_writes_bytes_to_opt_(...)
#endif
#ifndef _In_reads_or_z_
#  define _In_reads_or_z_(...)
#endif
#ifndef _Always_
#  define _Always_(...)
#endif
#ifndef _Readable_bytes_
#  define _Readable_bytes_(...)
#endif
#ifndef _Writable_bytes_
#  define _Writable_bytes_(...)
#endif
#ifndef _Readable_elements_
#  define _Readable_elements_(...)
#endif
#ifndef _Writable_elements_
#  define _Writable_elements_(...)
#endif
#ifndef _Null_terminated_
#  define _Null_terminated_(...)
#endif
#ifndef _Printf_format_string_params_
// With the argument dropped, this macro gives the compiler no link between a format string and the
// arguments that follow it.
#  define _Printf_format_string_params_(...)
#endif
#ifndef _Scanf_format_string_params_
#  define _Scanf_format_string_params_(...)
#endif
#ifndef _Check_return_
#  define _Check_return_
#endif
#ifndef _Check_return_opt_
#  define _Check_return_opt_
#endif
#ifndef _Deref_post_opt_valid_
#  define _Deref_post_opt_valid_
#endif
#ifndef _Field_z_
#  define _Field_z_
#endif
#ifndef _In_
#  define _In_
#endif
#ifndef _In_opt_
#  define _In_opt_
#endif
#ifndef _In_opt_z_
#  define _In_opt_z_
#endif
#ifndef _In_z_
#  define _In_z_
#endif
#ifndef _Inout_
#  define _Inout_
#endif
#ifndef _Inout_opt_
#  define _Inout_opt_
#endif
#ifndef _Inout_z_
#  define _Inout_z_
#endif
#ifndef _Out_
#  define _Out_
#endif
#ifndef _Out_opt_
#  define _Out_opt_
#endif
#ifndef _Outptr_
#  define _Outptr_
#endif
#ifndef _Outptr_opt_
#  define _Outptr_opt_
#endif
#ifndef _Outptr_opt_result_maybenull_
#  define _Outptr_opt_result_maybenull_
#endif
#ifndef _Outptr_result_maybenull_
#  define _Outptr_result_maybenull_
#endif
#ifndef _Ret_z_
#  define _Ret_z_
#endif
#ifndef _Ret_notnull_
#  define _Ret_notnull_
#endif
#ifndef _Ret_maybenull_
#  define _Ret_maybenull_
#endif
#ifndef _Ret_opt_z_
#  define _Ret_opt_z_
#endif
#ifndef _Ret_valid_
#  define _Ret_valid_
#endif
#ifndef _Must_inspect_result_
#  define _Must_inspect_result_
#endif
#ifndef _Printf_format_string_
#  define _Printf_format_string_
#endif
#ifndef _Scanf_format_string_
#  define _Scanf_format_string_
#endif
#ifndef _Scanf_s_format_string_
#  define _Scanf_s_format_string_
#endif
#ifndef _Frees_ptr_
#  define _Frees_ptr_
#endif
#ifndef _Frees_ptr_opt_
#  define _Frees_ptr_opt_
#endif
#ifndef _Maybenull_
#  define _Maybenull_
#endif
#ifndef _Notnull_
#  define _Notnull_
#endif
#ifndef _Pre_notnull_
#  define _Pre_notnull_
#endif
#ifndef _Pre_maybenull_
#  define _Pre_maybenull_
#endif
#ifndef _Pre_valid_
#  define _Pre_valid_
#endif
#ifndef _Post_valid_
#  define _Post_valid_
#endif
#ifndef _Post_z_
#  define _Post_z_
#endif
#ifndef _Post_maybenull_
#  define _Post_maybenull_
#endif
#ifndef _Post_notnull_
#  define _Post_notnull_
#endif
#ifndef _Use_decl_annotations_
#  define _Use_decl_annotations_
#endif
#ifndef _Notliteral_
#  define _Notliteral_
#endif
#ifndef _Literal_
#  define _Literal_
#endif
#ifndef _Pre_z_
#  define _Pre_z_
#endif
#ifndef _In_NLS_string_opt_
#  define _In_NLS_string_opt_
#endif
#ifndef _Points_to_data_
#  define _Points_to_data_
#endif
#ifndef _Ret_
#  define _Ret_
#endif
#ifndef _Pre_null_
#  define _Pre_null_
#endif
#ifndef _Post_null_
#  define _Post_null_
#endif
#ifndef _Result_nullonfailure_
#  define _Result_nullonfailure_
#endif
#ifndef _Result_zeroonfailure_
#  define _Result_zeroonfailure_
#endif
#ifndef _Post_
#  define _Post_
#endif
#ifndef _Pre_
#  define _Pre_
#endif
#ifndef _Strict_type_match_
#  define _Strict_type_match_
#endif
#ifndef _Interlocked_operand_
#  define _Interlocked_operand_
#endif
#ifndef _Inout_opt_z_
#  define _Inout_opt_z_
#endif
#ifndef _Out_z_
#  define _Out_z_
#endif
#ifndef _Deref_out_
#  define _Deref_out_
#endif
#ifndef _Deref_out_opt_
#  define _Deref_out_opt_
#endif
#ifndef _Deref_opt_out_
#  define _Deref_opt_out_
#endif
#ifndef _Deref_in_
#  define _Deref_in_
#endif
#ifndef _Deref_inout_
#  define _Deref_inout_
#endif
#ifndef _NullNull_terminated_
#  define _NullNull_terminated_
#endif
#ifndef _Const_
#  define _Const_
#endif
#ifndef _Unchanged_
#  define _Unchanged_
#endif
#ifndef _Pre_defensive_
#  define _Pre_defensive_
#endif
#ifndef _Post_defensive_
#  define _Post_defensive_
#endif
#ifndef _In_defensive_
#  define _In_defensive_
#endif
#ifndef _Out_defensive_
#  define _Out_defensive_
#endif
#ifndef _Inout_defensive_
#  define _Inout_defensive_
#endif
#ifndef _Lock_level_order_
#  define _Lock_level_order_
#endif
#ifndef _Create_lock_level_
#  define _Create_lock_level_
#endif
#ifndef _Has_lock_kind_
#  define _Has_lock_kind_
#endif
#ifndef _Has_lock_level_
#  define _Has_lock_level_
#endif
#ifndef _Analysis_noreturn_
#  define _Analysis_noreturn_
#endif
#ifndef _Function_class_
#  define _Function_class_
#endif
#ifndef _Raises_SEH_exception_
#  define _Raises_SEH_exception_
#endif
#ifndef _Maybe_raises_SEH_exception_
#  define _Maybe_raises_SEH_exception_
#endif
#ifndef _Pre_cap_
#  define _Pre_cap_
#endif
#ifndef _Pre_bytecap_
#  define _Pre_bytecap_
#endif
#ifndef _Enum_is_bitflag_
#  define _Enum_is_bitflag_
#endif
