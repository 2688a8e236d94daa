# fish completion for quorvane-cli: subcommands, their flags, method names, and files.

set -l commands encrypt decrypt check upgrade stats options
complete -c quorvane-cli -f
complete -c quorvane-cli -n "not __fish_seen_subcommand_from $commands" -l help -d 'Show help'
complete -c quorvane-cli -n "not __fish_seen_subcommand_from $commands" -l version -d 'Show the version'
complete -c quorvane-cli -n "not __fish_seen_subcommand_from $commands" -a encrypt -d 'Make a crypt of each file'
complete -c quorvane-cli -n "not __fish_seen_subcommand_from $commands" -a decrypt -d 'Turn each crypt back into its file'
complete -c quorvane-cli -n "not __fish_seen_subcommand_from $commands" -a check -d 'Check the password without writing anything'
complete -c quorvane-cli -n "not __fish_seen_subcommand_from $commands" -a upgrade -d 'Turn each classic crypt into a Strong crypt'
complete -c quorvane-cli -n "not __fish_seen_subcommand_from $commands" -a stats -d "Show what each crypt's header records"
complete -c quorvane-cli -n "not __fish_seen_subcommand_from $commands" -a options -d 'Show the options the profile holds'

# Files for every subcommand that takes them.
complete -c quorvane-cli -n "__fish_seen_subcommand_from encrypt decrypt check upgrade stats" -F

set -l encrypt "__fish_seen_subcommand_from encrypt"
complete -c quorvane-cli -n $encrypt -s o -l output -r -F -d 'Name of the crypt'
complete -c quorvane-cli -n $encrypt -s m -l method -x -a 'Strong Quick Secure Maximum Trashed' -d 'Method'
complete -c quorvane-cli -n $encrypt -l wipe -d 'Wipe and delete the original after encryption'
complete -c quorvane-cli -n $encrypt -l no-wipe -d 'Keep the original'
complete -c quorvane-cli -n $encrypt -l hidden -d 'Mark the crypt hidden'
complete -c quorvane-cli -n $encrypt -l no-hidden -d 'Do not mark the crypt hidden'
complete -c quorvane-cli -n $encrypt -l crp -d 'Force the crypt name to end in .CRP'
complete -c quorvane-cli -n $encrypt -l no-crp -d 'Use the crypt name as given'
complete -c quorvane-cli -n $encrypt -s y -l yes -d 'Answer OK to the Trashed warning'

set -l decrypt "__fish_seen_subcommand_from decrypt"
complete -c quorvane-cli -n $decrypt -s o -l output -r -F -d 'Name of the decrypted file, - for standard output'
complete -c quorvane-cli -n $decrypt -l keep -d 'Keep the crypt after decryption'
complete -c quorvane-cli -n $decrypt -l delete -d 'Delete the crypt after decryption'
complete -c quorvane-cli -n $decrypt -l to-recorded-path -d 'Restore to the absolute path the crypt records'

complete -c quorvane-cli -n "__fish_seen_subcommand_from encrypt decrypt" -s f -l force -d 'Replace an existing file'

set -l password "__fish_seen_subcommand_from encrypt decrypt check upgrade"
complete -c quorvane-cli -n $password -l password-file -r -F -d 'Read the password from the first line of FILE'
complete -c quorvane-cli -n $password -l password-fd -x -d 'Read the password from the first line of descriptor N'
complete -c quorvane-cli -n $password -s q -l quiet -d 'No information messages or progress'

set -l upgrade "__fish_seen_subcommand_from upgrade"
complete -c quorvane-cli -n $upgrade -l new-password-file -r -F -d 'Read the new password from the first line of FILE'
complete -c quorvane-cli -n $upgrade -l new-password-fd -x -d 'Read the new password from the first line of descriptor N'

set -l listings "__fish_seen_subcommand_from stats options"
complete -c quorvane-cli -n $listings -l json -d 'Print JSON'
