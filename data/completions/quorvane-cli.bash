# bash completion for quorvane-cli                                    -*- shell-script -*-
# Subcommands, their flags, method names, and file names for the rest.

_quorvane_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    local commands='encrypt decrypt check upgrade stats options'

    # The subcommand: the first word after the program that is not a flag.
    local command= i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            -*) ;;
            *) command=${COMP_WORDS[i]}; break ;;
        esac
    done

    local IFS=$'\n'
    case $prev in
        -m | --method)
            COMPREPLY=($(compgen -W $'Strong\nQuick\nSecure\nMaximum\nTrashed' -- "$cur"))
            return
            ;;
        --password-fd | --new-password-fd)
            COMPREPLY=($(compgen -W $'0\n3\n4\n5\n6\n7\n8\n9' -- "$cur"))
            return
            ;;
        -o | --output | --password-file | --new-password-file)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
    esac
    unset IFS

    local flags
    case $command in
        '')
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
            else
                COMPREPLY=($(compgen -W "$commands" -- "$cur"))
            fi
            return
            ;;
        encrypt)
            flags='-o --output -m --method --wipe --no-wipe --hidden --no-hidden --crp --no-crp
                   -y --yes -f --force --password-file --password-fd -q --quiet --help'
            ;;
        decrypt)
            flags='-o --output --keep --delete --to-recorded-path -f --force --password-file --password-fd -q
                   --quiet --help'
            ;;
        check)
            flags='--password-file --password-fd -q --quiet --help'
            ;;
        upgrade)
            flags='--password-file --password-fd --new-password-file --new-password-fd -q --quiet --help'
            ;;
        stats)
            flags='--json --help'
            ;;
        options)
            flags='--json --help'
            COMPREPLY=($(compgen -W "$flags" -- "$cur"))
            return
            ;;
        *)
            return
            ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$flags" -- "$cur"))
    else
        local IFS=$'\n'
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}
complete -F _quorvane_cli quorvane-cli
